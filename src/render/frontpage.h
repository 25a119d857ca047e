#pragma once

#include "render/calfont.h"
#include "render/painttarget.h"

#include <QImage>
#include <QStringList>

#include <functional>

class QPainter;

// The front page of a calendar: a title, up to ten lines of text and a grid of small
// pictures of the motives, one per calendar page. Like the calendar page it paints the
// preview and the printed sheet.
class TFrontPage {
public:
    QColor BackgroundColor = Qt::white;
    QColor OwnerColor = QColor(0xF0, 0xF0, 0xF0); // around the paper on screen
    TPageMargins Borders;
    int ImageCount = 0;  // calendar pages
    int MotiveCount = 0; // motives available
    // The picture of motive k: the thumbnail on screen, the picture file on paper.
    std::function<QImage(int k, bool screen)> Motive;
    QString Title = QStringLiteral("Kelvo Pictarium");
    const TFont *TitleFont = nullptr;
    const QStringList *Text = nullptr;
    const TFont *TextFont = nullptr;

    void Paint(const TPaintTarget &target);

    // Columns and rows of the motive grid: portrait sheets get the square root of the
    // count as columns, landscape sheets as rows.
    static QSize Grid(int count, bool landscape);
};
