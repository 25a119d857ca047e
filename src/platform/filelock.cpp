#include "platform/filelock.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#ifdef Q_OS_WIN

namespace {

HANDLE nativeHandle(const QFile &file)
{
    return HANDLE(_get_osfhandle(file.handle()));
}

OVERLAPPED at(qint64 byte)
{
    OVERLAPPED place{};
    place.Offset = DWORD(byte & 0xFFFFFFFF);
    place.OffsetHigh = DWORD(byte >> 32);
    return place;
}

} // namespace

bool TryLockFileByte(QFile &file, qint64 byte, TLockKind kind)
{
    // Windows does not change a held lock: it is given up first. Between the two calls
    // another process may take it; the caller then sees a failure and tries again.
    UnlockFileByte(file, byte);
    OVERLAPPED place = at(byte);
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
    if (kind == TLockKind::Exclusive)
        flags |= LOCKFILE_EXCLUSIVE_LOCK;
    return LockFileEx(nativeHandle(file), flags, 0, 1, 0, &place);
}

void UnlockFileByte(QFile &file, qint64 byte)
{
    OVERLAPPED place = at(byte);
    UnlockFileEx(nativeHandle(file), 0, 1, 0, &place);
}

bool StillNamedBy(const QFile &file, const QString &fileName)
{
    BY_HANDLE_FILE_INFORMATION open{};
    if (!GetFileInformationByHandle(nativeHandle(file), &open))
        return false;
    const HANDLE named = CreateFileW(reinterpret_cast<LPCWSTR>(fileName.utf16()), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION current{};
    const bool read = GetFileInformationByHandle(named, &current);
    CloseHandle(named);
    return read && open.dwVolumeSerialNumber == current.dwVolumeSerialNumber &&
           open.nFileIndexHigh == current.nFileIndexHigh &&
           open.nFileIndexLow == current.nFileIndexLow;
}

qint64 LockingProcess(const QFile &, qint64)
{
    return 0; // Windows does not say who holds a byte range
}

#else

namespace {

// Open-file-description locks: unlike classic POSIX record locks they are not dropped
// when the process closes some other descriptor of the same file.
bool setLock(int fd, qint64 byte, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(byte);
    lock.l_len = 1;
    int result;
    do {
        result = fcntl(fd, F_OFD_SETLK, &lock);
    } while (result == -1 && errno == EINTR);
    return result == 0;
}

} // namespace

bool TryLockFileByte(QFile &file, qint64 byte, TLockKind kind)
{
    return file.handle() >= 0 &&
           setLock(file.handle(), byte, kind == TLockKind::Exclusive ? F_WRLCK : F_RDLCK);
}

void UnlockFileByte(QFile &file, qint64 byte)
{
    if (file.handle() >= 0)
        setLock(file.handle(), byte, F_UNLCK);
}

bool StillNamedBy(const QFile &file, const QString &fileName)
{
    struct stat open {};
    struct stat named {};
    return file.handle() >= 0 && fstat(file.handle(), &open) == 0 &&
           stat(QFile::encodeName(fileName).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Open-file-description locks carry no process id (F_OFD_GETLK and /proc/locks give -1),
// but every process lists the locks of its open files in /proc/PID/fdinfo: "lock: 1:
// OFDLCK ADVISORY WRITE -1 fe:00:1234 2147483632 2147483632".
qint64 LockingProcess(const QFile &file, qint64 byte)
{
    struct stat open {};
    if (file.handle() < 0 || fstat(file.handle(), &open) != 0)
        return 0;
    const QByteArray device = QByteArray::number(major(open.st_dev), 16).rightJustified(2, '0') +
                              ':' +
                              QByteArray::number(minor(open.st_dev), 16).rightJustified(2, '0') +
                              ':' + QByteArray::number(qulonglong(open.st_ino));
    const QByteArray range = ' ' + QByteArray::number(byte) + ' ' + QByteArray::number(byte);
    const qint64 own = QCoreApplication::applicationPid();
    qint64 found = 0;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = name.toLongLong(&isNumber);
        if (!isNumber || (found != 0 && pid == own))
            continue;
        const QDir fdinfo(proc.filePath(name) + QStringLiteral("/fdinfo"));
        for (const QString &fd : fdinfo.entryList(QDir::Files)) {
            QFile info(fdinfo.filePath(fd));
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : info.read(64 * 1024).split('\n')) {
                if (line.startsWith("lock:") && line.contains(' ' + device + range)) {
                    if (pid != own)
                        return pid;
                    found = pid;
                }
            }
        }
    }
    return found;
}

#endif
