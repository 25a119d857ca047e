// Sniffs arbitrary bytes as a picture and decodes them through the program's own loader:
// JPEG, PNG, GIF, BMP, ICO, TIFF, PCX and JPEG 2000, reduced as for a thumbnail and at
// full size, within a small memory budget (a quarter of a million pixels: enough for every code
// path, and small enough that sanitized decoding keeps the run fast).
#include "imaging/jp2reader.h"
#include "imaging/pictureloader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto quiet =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Q_UNUSED(quiet);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TPictureFormat format = DetectPictureFormat(bytes);
    // JPEG 2000 headers with many tiles make OpenJPEG set up every tile before decoding:
    // the loader's own checks are reached with a few tiles, and thousands of them cost the
    // sanitizers a hundred times as long while adding no code of ours.
    if (format == TPictureFormat::Jpeg2000 && Jpeg2000TileComponents(bytes) > 64)
        return 0;
    const QSize claimed = PictureSize(bytes, format);
    TLoadOptions thumbnail;
    thumbnail.reduceFor = QSize(80, 80);
    thumbnail.maxDecodeBytes = 1024 * 1024;
    LoadPicture(bytes, format, thumbnail);
    // The full-size pass only for small pictures (or ones whose header says nothing):
    // large ones take the same decoders, and their full-size buffers cost the sanitizers
    // most of the run's time.
    if (!claimed.isValid() || qint64(claimed.width()) * claimed.height() <= 128 * 128) {
        TLoadOptions whole;
        whole.maxDecodeBytes = 1024 * 1024;
        LoadPicture(bytes, format, whole);
    }
    return 0;
}
