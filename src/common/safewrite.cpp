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

TSafeFileStream::TSafeFileStream(const QString &fileName) : m_file(fileName) {}

TSafeFileStream::~TSafeFileStream() = default; // QSaveFile drops a file not committed

bool TSafeFileStream::open(OpenMode mode)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(m_file.errorString());
        return false;
    }
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

void TSafeFileStream::fail(const QString &why)
{
    if (m_result.ok)
        m_result = TWriteResult{false, why};
}

qint64 TSafeFileStream::writeData(const char *data, qint64 size)
{
    // The file buffers small writes and checks them when it writes them out: flush()
    // in commit() sees a failure of the last ones.
    if (m_result.ok && SafeWriteGate && !SafeWriteGate(m_file.fileName()))
        fail(u"No space left on device"_s);
    if (m_result.ok && m_file.write(data, size) != size)
        fail(m_file.errorString());
    return m_result.ok ? size : -1;
}

TWriteResult TSafeFileStream::commit()
{
    if (!m_file.isOpen())
        return m_result;
    if (m_result.ok && !m_file.flush())
        fail(m_file.errorString());
    if (!m_result.ok) {
        m_file.cancelWriting();
        m_file.commit(); // closes it; a cancelled file is never renamed into place
        return m_result;
    }
    if (!m_file.commit())
        fail(m_file.errorString());
    return m_result;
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
