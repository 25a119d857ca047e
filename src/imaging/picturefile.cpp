#include "imaging/picturefile.h"

#include "imaging/limits.h"
#include "platform/regularfile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Enough to tell every format, and the whole header of most.
constexpr qint64 HeadBytes = 64 * 1024;
// A JPEG's frame header follows its metadata segments (EXIF with its preview, colour
// profiles), which cameras keep well below this; its header is read no further than its
// first start of scan.
constexpr qint64 JpegHeaderBytes = 1024 * 1024;
constexpr qint64 ChunkBytes = 1024 * 1024;

// How much of a file of this format tells its picture's size (-1: all of it).
qint64 headerExtent(TPictureFormat format)
{
    switch (format) {
    case TPictureFormat::Jpeg:
        return JpegHeaderBytes;
    case TPictureFormat::Png:
    case TPictureFormat::Gif:
    case TPictureFormat::Bmp:
    case TPictureFormat::Ico:
        return HeadBytes;
    default:
        return -1; // TIFF keeps its directory anywhere; PCX and JPEG 2000 are read whole
    }
}

// Appends up to `count` bytes (fewer at the end of the file). False on a read error.
// Reads no further than the room reserved while there is some: growing the array past it
// would copy everything read so far into new memory just to learn that the file ended.
bool readInto(QFile &file, QByteArray &data, qint64 count)
{
    while (count > 0) {
        const qint64 room = data.capacity() - data.size();
        const qint64 step = std::min({count, ChunkBytes, room > 0 ? room : ChunkBytes});
        const qsizetype before = data.size();
        data.resize(before + qsizetype(step));
        const qint64 got = file.read(data.data() + before, step);
        data.resize(before + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        count -= got;
    }
    return true;
}

} // namespace

namespace {

TPictureBytes readPictureFile(const QString &path, TPictureExtent extent, QByteArray memory)
{
    TPictureBytes result;
    result.data = std::move(memory);
    result.data.resize(0); // keeps the capacity
    QFile file;
    if (OpenRegularFile(file, path, &result.error) != TOpenOutcome::Opened)
        return result;
    if (!readInto(file, result.data, HeadBytes)) {
        result.error = file.errorString();
        return result;
    }
    result.format = DetectPictureFormat(result.data);
    if (result.format == TPictureFormat::Unknown) {
        result.error = u"the file is no picture of a known format"_s;
        return result;
    }
    const qint64 needed = extent == TPictureExtent::Header ? headerExtent(result.format) : -1;
    if (needed >= 0 && result.format == TPictureFormat::Jpeg) {
        // What comes before the compressed pixels, up to the extent.
        while (JpegHeaderSize(result.data) < 0 && result.data.size() < needed) {
            const qsizetype before = result.data.size();
            if (!readInto(file, result.data, std::min(HeadBytes, needed - before))) {
                result.error = file.errorString();
                return result;
            }
            if (result.data.size() == before)
                break; // the file ends
        }
        return result;
    }
    if (needed >= 0) {
        if (!readInto(file, result.data, needed - result.data.size()))
            result.error = file.errorString();
        return result;
    }
    // The whole file: its size is checked first, and the reading stops one byte past the
    // limit whatever the size said.
    if (file.size() > MaxPictureFileBytes) {
        result.tooLarge = true;
        result.error = u"the picture file is larger than %1 MB"_s.arg(MaxPictureFileBytes >> 20);
        return result;
    }
    result.data.reserve(qsizetype(std::max(file.size(), qint64(result.data.size())) + 1));
    if (!readInto(file, result.data, MaxPictureFileBytes + 1 - result.data.size())) {
        result.error = file.errorString();
    } else if (result.data.size() > MaxPictureFileBytes) {
        result.tooLarge = true;
        result.error = u"the picture file is larger than %1 MB"_s.arg(MaxPictureFileBytes >> 20);
    }
    return result;
}

} // namespace

TPictureBytes ReadPictureFile(const QString &path, TPictureExtent extent, QByteArray memory)
{
    TPictureBytes result = readPictureFile(path, extent, std::move(memory));
    if (!result.ok())
        result.data = QByteArray(); // the memory goes with the failure
    return result;
}
