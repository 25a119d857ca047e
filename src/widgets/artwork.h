#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, painted in code so that they stay sharp on every screen:
// a calendar sheet with a landscape photo on it in the size each window wants.
namespace Artwork {

// The calendar sheet picture at the given size in device-independent pixels.
QPixmap CalendarSheet(QSize size, qreal devicePixelRatio);
// The picture of the sample page shown while a project has no motives (100 by 73).
QImage SamplePhoto();
// The program icon in the usual sizes.
QIcon ProgramIcon();

// Small icons of the commands, painted at whatever size and pixel ratio they are shown
// (no icon theme is searched, which costs tens of milliseconds at start-up).
enum class Glyph {
    New,
    Open,
    Save,
    SaveAs,
    Delete,
    PageSetup,
    Print,
    AddPictures,
    Remove,
    Describe,
    Web,
    Help
};
QIcon CommandIcon(Glyph glyph);

} // namespace Artwork
