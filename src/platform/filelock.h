#pragma once

#include <QString>

class QFile;

// Advisory locks between processes on single bytes of an open file. A lock belongs to
// the open file (the QFile), not to the process: closing another handle of the same file
// does not release it, and two QFile objects of one process exclude each other as two
// processes do. The bytes may lie beyond the end of the file and are never read or
// written; they name what is locked.
enum class TLockKind { Shared, Exclusive };

// Takes or changes the lock on the byte without waiting; false when another open file
// holds a lock that conflicts. An exclusive lock needs a file opened for writing.
bool TryLockFileByte(QFile &file, qint64 byte, TLockKind kind);
void UnlockFileByte(QFile &file, qint64 byte);

// Whether the open file is still the one its name leads to: false once the name was
// removed or replaced by another file (a rename over it) since the file was opened.
bool StillNamedBy(const QFile &file, const QString &fileName);

// The id of a process that holds a lock on the byte of the open file, as far as the system
// tells (on Linux from the processes' open files, for processes this user may look at);
// 0 when it does not. The caller's own process counts when no other one is found.
qint64 LockingProcess(const QFile &file, qint64 byte);
