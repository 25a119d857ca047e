// Reads the IPTC and EXIF fields of arbitrary bytes through Exiv2.
#include "imaging/metadata.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadPictureMetadata(bytes);
    return 0;
}
