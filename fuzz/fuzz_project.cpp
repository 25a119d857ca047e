// Reads arbitrary bytes as a calendar project, lays out its page on paper and on screen
// with whatever values it holds, and writes it back, all in memory.
#include "project/album.h"
#include "render/pagegeometry.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TAlbum album;
    album.LoadFromBytes(bytes, size % 2 ? german : english);
    const TPageMargins margins{album.BorderTop, album.BorderLeft, album.BorderRight,
                               album.BorderBottom};
    LayoutPage(album.Elements, margins, album.FrameType, DefaultPaperSize, false);
    LayoutPage(album.Elements, margins, album.FrameType, DefaultPaperSize, true, QSize(400, 300));
    const QByteArray written = album.ToBytes(german);
    TAlbum reread;
    reread.LoadFromBytes(written, german);
    return 0;
}
