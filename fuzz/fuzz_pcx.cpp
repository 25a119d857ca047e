// Decodes arbitrary bytes as a PCX picture.
#include "imaging/pcxreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = ReadPcx(bytes);
    if (!image.isNull() && image.size() != PcxSize(bytes))
        __builtin_trap();
    return 0;
}
