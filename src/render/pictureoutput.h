#pragma once

class QImage;
class QPainter;
class QRectF;
struct TPaintTarget;

// Where the pictures of a printed page go instead of its painter: a print shop's PDF
// converts them to its printing colours on other threads while the pages are still drawn.
class TPictureOutput {
public:
    virtual ~TPictureOutput() = default;
    virtual void drawPicture(QPainter &painter, const QRectF &target, const QImage &picture) = 0;
};

// Draws the picture into the target rectangle: through the target's picture output when it
// has one, else with the painter.
void DrawPicture(const TPaintTarget &t, QPainter &painter, const QRectF &target,
                 const QImage &picture);
