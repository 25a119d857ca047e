#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// The texts of a page are laid out in the paper's pixels, at the paper's resolution, and
// only then drawn where the page goes: on the printer as they are, on the screen scaled
// down. So the preview shows the sizes and line breaks the paper gets, at any window size.

// A text laid out for a box of the paper: its font (a point size at the paper's
// resolution), its lines and where they go within the box (paper pixels).
struct TLaidOutText {
    QFont font;
    QStringList lines;
    QRectF rect;       // within the box
    int alignment = 0; // Qt::Alignment of the lines in `rect`
    bool isEmpty() const { return lines.isEmpty(); }
};

// One line in a band of `band` paper pixels: as large as the band's height allows (a tenth
// of it left free above and below), smaller where the text would be wider than the band.
TLaidOutText LayOutFittedLine(QFont font, QSize band, QSizeF dpi, const QString &text);

// A description in a box of `box` paper pixels: the largest of 4 to 28 points at which the
// text, wrapped at the box's width and centred, is at most its height (4 when none fits).
TLaidOutText LayOutDescription(QFont font, QSize box, QSizeF dpi, const QString &text);
// The point size LayOutDescription chooses.
int DescriptionPointSize(QFont font, QSizeF dpi, int width, int height, const QString &text);

// A text no larger than its font, made smaller a point at a time until it fits a box of
// `box` paper pixels: on one line, or wrapped at the box's width (`wrapped`), centred.
TLaidOutText LayOutShrunkText(QFont font, QSize box, QSizeF dpi, const QString &text, bool wrapped);

// Draws a laid-out text into `target` (the box on the painter's device), which shows the
// paper box `scale` times as large: the painter is scaled, not the layout.
void DrawLaidOutText(QPainter &p, const QRectF &target, double scale, const TLaidOutText &text,
                     QSizeF dpi);
