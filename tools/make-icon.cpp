// Writes the program icon (the calendar sheet the windows show) as a PNG, for the
// desktop entry that the file-type registration installs.
// Usage: kvp-make-icon OUTPUT.png [SIDE]

#include "widgets/artwork.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvp-make-icon OUTPUT.png [SIDE]\n");
        return 2;
    }
    const int side = argc > 2 ? std::atoi(argv[2]) : 256;
    const QPixmap icon = Artwork::CalendarSheet(QSize(side, side), 1.0);
    return icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
