#pragma once

#include <QPixmap>

// The program's own pictures, painted in code so that they stay sharp on every screen:
// a calendar sheet with a landscape photo on it in the size each window wants.
namespace Artwork {

// The calendar sheet picture at the given size in device-independent pixels.
QPixmap CalendarSheet(QSize size, qreal devicePixelRatio);
// The program icon in the usual sizes.
QIcon ProgramIcon();

} // namespace Artwork
