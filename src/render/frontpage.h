#pragma once

#include "project/calfont.h"
#include "render/painttarget.h"

#include <QImage>
#include <QStringList>

#include <functional>

class QPainter;

// The front page of a calendar: a title, up to ten lines of text and a grid of small
// pictures of the motives, one per calendar page. Like the calendar page it paints the
// preview and the printed sheet.
// The sizes the front page's texts were drawn at (0 for a text not drawn).
struct TFrontPageSizes {
    int titlePointSize = 0;
    int textPointSize = 0;
};

class TFrontPage {
public:
    TFrontPage();

    QColor BackgroundColor = Qt::white;
    QColor OwnerColor = QColor(0xF0, 0xF0, 0xF0); // around the paper on screen
    TPageMargins Borders;
    int ImageCount = 0;  // calendar pages
    int MotiveCount = 0; // motives available
    // The picture of motive k for a cell of `cell` device pixels: the thumbnail on screen,
    // the picture file on paper.
    std::function<QImage(int k, bool screen, QSize cell)> Motive;
    QString Title = QStringLiteral("Kelvo Pictarium");
    const TFont *TitleFont = nullptr;
    const QStringList *Text = nullptr;
    const TFont *TextFont = nullptr;

    TFrontPageSizes Paint(const TPaintTarget &target);

    // A motive's picture file for a printed front page of `pages` motives, decoded no
    // larger than its cell needs; a null image when it cannot be read.
    static QImage LoadMotivePicture(const QString &path, QSize paper, int pages);

    // Columns and rows of the motive grid: portrait sheets get the square root of the
    // count as columns, landscape sheets as rows.
    static QSize Grid(int count, bool landscape);
};
