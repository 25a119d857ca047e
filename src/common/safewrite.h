#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <functional>

class QFileDevice;
class QImage;

struct TWriteResult {
    bool ok = true;
    QString error; // why it failed, as the system says
};

// Replaces a file's contents in one step: the bytes go unbuffered into a temporary file
// beside it, every write is checked, and only a complete file is renamed over the old one.
// On any failure (a full disk among them) the temporary file goes and the old file stays
// exactly as it was.
TWriteResult WriteFileSafely(const QString &fileName, const QByteArray &bytes);

// Writes all bytes into an open file and pushes them out of its buffer, so that a write
// that does not fit fails here and not unseen later. For writers that own the file (a
// QSaveFile handed over by Qt); the caller cancels the file when this fails.
TWriteResult WriteCompletely(QFileDevice &file, const QByteArray &bytes);

// A file replaced in one step as WriteFileSafely replaces it, written as it is made by a
// writer that does not look at what its writes return (QPdfWriter carries on after a full
// disk): the first write that fails is kept, every later one fails too, and commit() then
// leaves the old file as it was. No copy of the whole file is held in memory. Going
// without commit() leaves the old file too.
class TSafeFileStream : public QIODevice {
public:
    explicit TSafeFileStream(const QString &fileName);
    ~TSafeFileStream() override;
    // Opens the temporary file beside the file (write only); false, with failure() set,
    // when it cannot be made.
    bool open(OpenMode mode) override;
    // Everything written so far goes in place of the file, or why not.
    TWriteResult commit();
    // The first failure, or ok.
    const TWriteResult &failure() const { return m_result; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(const QString &why);

    QSaveFile m_file;
    TWriteResult m_result;
};

// A picture encoded in memory (`format` as QImageWriter names it) and then written as
// WriteFileSafely writes: an encoder or disk failure leaves the old file.
TWriteResult WriteImageSafely(const QString &fileName, const QImage &image, const char *format);

// Every write passes this gate first with the file's name; when it says no, the write
// fails as on a full disk. Tests stand a full disk in through it.
inline std::function<bool(const QString &fileName)> SafeWriteGate;
