// Opens arbitrary bytes as a thumbnail library and reads every record, with and without
// decoding the thumbnails, then appends and compacts.
#include "thumbs/filesystem.h"
#include "thumbs/thumbrecord.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Damaged thumbnails make the JPEG decoder complain on every run.
    static const auto quiet =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Q_UNUSED(quiet);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Thumbs.Lib"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        TFileSystem store(path);
        if (store.Damaged()) {
            // Only the salvage of a damaged library walks what is left of its index.
            store.Salvage([](TRecordReader &r) {
                TThumb thumb;
                ReadThumbRecordInfo(r, thumb);
            });
            QFile::remove(path);
            return 0;
        }
        // As a folder's list reads it: records that cannot be read (outside the file, in
        // bytes another record holds) are deleted.
        TThumb thumb;
        const bool whole = store.ReadEach(
            [&](qint32 n, TRecordReader &r) {
                ReadThumbRecordInfo(r, thumb);
                TThumb full;
                store.Read(n, [&](TRecordReader &again) { ReadThumbRecord(again, full); });
            },
            [&](qint32 n) { store.Delete(n); });
        if (whole) {
            store.Delete(1);
            store.Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); });
            store.Compact();
        }
    } catch (const TStoreDamaged &) {
    }
    QFile::remove(path);
    return 0;
}
