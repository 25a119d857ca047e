#pragma once

class QImage;
class QPainter;
class QRectF;
struct TPaintTarget;

// A photo, or a graphic drawn by the program (the month's grid: text, lines, flat colours),
// which a print shop prints differently.
enum class TPictureKind { Photo, Graphic };

// Where the pictures of a printed page go instead of its painter: a print shop's PDF
// converts them to its printing colours on other threads while the pages are still drawn.
class TPictureOutput {
public:
    virtual ~TPictureOutput() = default;
    virtual void drawPicture(QPainter &painter, const QRectF &target, const QImage &picture,
                             TPictureKind kind) = 0;
};

// Draws the picture into the target rectangle: through the target's picture output when it
// has one, else with the painter.
void DrawPicture(const TPaintTarget &t, QPainter &painter, const QRectF &target,
                 const QImage &picture, TPictureKind kind);
