#pragma once

#include <QFile>
#include <QString>

// Opening a file that must hold plain data. A link counts as its target. A FIFO, a
// device, a socket or a folder is refused before anything could wait on it: opening a
// FIFO for reading waits for a writer, and reading /dev/zero never ends.
enum class TOpenOutcome {
    Opened,
    Missing,    // no such file, or a link to nothing
    NotRegular, // a FIFO, device, socket or folder
    Failed,     // e.g. no permission
};

// Opens `path` read-only into `file` (closed before). `error` (optional) says why not.
TOpenOutcome OpenRegularFile(QFile &file, const QString &path, QString *error = nullptr);
