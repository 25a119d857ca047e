#include "common/safewrite.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

TWriteResult WriteCompletely(QFileDevice &file, const QByteArray &bytes)
{
    if (SafeWriteGate && !SafeWriteGate(file.fileName()))
        return {false, u"No space left on device"_s};
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {false, file.errorString()};
    return {};
}

TWriteResult WriteFileSafely(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    // Unbuffered: a write that does not fit fails here, not unseen inside the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    if (TWriteResult written = WriteCompletely(file, bytes); !written.ok) {
        file.cancelWriting(); // the temporary file goes, the old file stays
        return written;
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {};
}

TWriteResult WriteImageSafely(const QString &fileName, const QImage &image, const char *format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {false, writer.errorString()};
    buffer.close();
    return WriteFileSafely(fileName, encoded);
}
