#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct TWriteResult {
    bool ok = true;
    QString error; // why it failed, as the system says
};

// Replaces a file's contents in one step: the bytes go unbuffered into a temporary file
// beside it, every write is checked, and only a complete file is renamed over the old one.
// On any failure (a full disk among them) the temporary file goes and the old file stays
// exactly as it was.
TWriteResult WriteFileSafely(const QString &fileName, const QByteArray &bytes);

// Every write passes this gate first with the file's name; when it says no, the write
// fails as on a full disk. Tests stand a full disk in through it.
inline std::function<bool(const QString &fileName)> SafeWriteGate;
