/*
 * Opens a path read-only and hands it over only once it has proved to be a regular file. On Unix
 * the file is opened first and judged through its own descriptor, which then passes to the QFile;
 * elsewhere the path is examined before QFile opens it by name. Refusals go through one helper,
 * which pairs the outcome with its reason.
 */
#include "platform/regularfile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

TOpenOutcome fail(TOpenOutcome outcome, const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return outcome;
}

} // namespace

#ifdef Q_OS_UNIX

TOpenOutcome OpenRegularFile(QFile &file, const QString &path, QString *error)
{
    file.close();
    // O_NONBLOCK makes the open of a FIFO return at once; fstat then tells what was
    // opened, without a second look-up that could meet another file.
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // errno is copied first, as the string conversions below may change it. ENOTDIR counts as
        // missing too: in a/b with a being a plain file, nothing can exist under that name.
        const int code = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(code));
        return fail(code == ENOENT || code == ENOTDIR ? TOpenOutcome::Missing
                                                      : TOpenOutcome::Failed,
                    reason, error);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return fail(TOpenOutcome::Failed, reason, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(TOpenOutcome::NotRegular, u"not a regular file"_s, error);
    }
    // Reads of a regular file wait for the disk as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    // Until file.open() succeeds the descriptor belongs to this function, so each failure up to
    // here closes it; afterwards AutoCloseHandle makes the QFile close it.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(TOpenOutcome::Failed, u"the file cannot be opened"_s, error);
    }
    return TOpenOutcome::Opened;
}

#else

TOpenOutcome OpenRegularFile(QFile &file, const QString &path, QString *error)
{
    file.close();
    const QFileInfo info(path);
    if (!info.exists())
        return fail(TOpenOutcome::Missing, u"the file does not exist"_s, error);
    if (!info.isFile())
        return fail(TOpenOutcome::NotRegular, u"not a regular file"_s, error);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(TOpenOutcome::Failed, file.errorString(), error);
    return TOpenOutcome::Opened;
}

#endif
