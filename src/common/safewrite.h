#pragma once

#include <QByteArray>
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

// A picture encoded in memory (`format` as QImageWriter names it) and then written as
// WriteFileSafely writes: an encoder or disk failure leaves the old file.
TWriteResult WriteImageSafely(const QString &fileName, const QImage &image, const char *format);

// Every write passes this gate first with the file's name; when it says no, the write
// fails as on a full disk. Tests stand a full disk in through it.
inline std::function<bool(const QString &fileName)> SafeWriteGate;
