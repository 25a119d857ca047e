// Reads arbitrary bytes as a calendar project file and writes it back.
#include "project/album.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.alx"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    TAlbum album;
    album.FileName = path;
    album.LoadFromFile(german);
    album.SaveToFile(german, true);
    return 0;
}
