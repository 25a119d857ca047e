/*
 * Changes the order of a project's pictures and copies pictures into a folder of the program's
 * choice. The functions share no state: MoveMotives works on the caller's list alone, while the
 * other two ask the file system. CopyPictureInto reads the whole source before it looks for a
 * name, because a file already there is compared with these bytes.
 */
#include "calendar/motivefiles.h"

#include "common/folderpath.h"
#include "common/safewrite.h"
#include "imaging/picturefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

int MoveMotives(QStringList &images, QList<int> selected, int dropIndex)
{
    // Sorting and dropping duplicates lets the loop take each picture out once, in a known order.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    QStringList moved;
    // Going from the highest index down keeps the smaller indexes valid while pictures are taken
    // out; prepending puts them back in rising order.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const int i = *it;
        if (i < 0 || i >= images.size())
            continue;
        moved.prepend(images.takeAt(i));
        if (i + 1 < dropIndex) // an index before the target: the target moves up
            --dropIndex;
    }
    // A negative target becomes the start and one past the shortened list its end, so insert gets
    // a valid index.
    dropIndex = std::clamp(dropIndex, 0, int(images.size()));
    for (qsizetype k = 0; k < moved.size(); ++k)
        images.insert(dropIndex + k, moved.at(k));
    return dropIndex;
}

bool IsOnReadOnlyMedia(const QString &folder)
{
    const QStorageInfo storage(folder);
    // A folder whose volume cannot be found counts as writable here.
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType().toLower();
    return storage.isReadOnly() || type == "iso9660" || type == "udf";
}

namespace {

// A copy made before holds the same bytes.
bool holdsBytes(const QString &path, const QByteArray &bytes)
{
    // Comparing sizes first avoids reading a file that cannot match. One that cannot be read
    // counts as different.
    if (QFileInfo(path).size() != bytes.size())
        return false;
    const TPictureBytes existing = ReadPictureFile(path);
    return existing.ok() && existing.data == bytes;
}

} // namespace

// `error` is written without a check, so it must not be null. It is left alone on success.
QString CopyPictureInto(const QString &source, const QString &targetFolder, QString *error)
{
    const QFileInfo info(source);
    const QString folder = IncludeBackslash(targetFolder);
    if (!QDir().mkpath(folder)) {
        *error = u"cannot create %1"_s.arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    // Read as every picture is: a FIFO or a device on the medium is refused, not waited on.
    const TPictureBytes picture = ReadPictureFile(source);
    if (!picture.ok()) {
        *error = picture.error;
        return QString();
    }
    // Only the last suffix is split off: "a.b.jpg" becomes "a.b (2).jpg". A name without suffix
    // gets no dot.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // The first try is the picture's own name, then the numbers 2 to 9999 follow.
    for (int n = 1; n < 10000; ++n) {
        const QString target =
            folder + (n == 1 ? info.fileName() : u"%1 (%2)%3"_s.arg(base).arg(n).arg(suffix));
        if (QFileInfo::exists(target)) {
            // Copying the same picture again therefore gives the path of the earlier copy instead
            // of a second file.
            if (holdsBytes(target, picture.data))
                return target;
            continue;
        }
        // A new file of ours, writable whatever the medium's file was.
        const TWriteResult written = WriteFileSafely(target, picture.data);
        // A failed write ends the search, it does not move on to the next name.
        if (!written.ok) {
            *error = written.error;
            return QString();
        }
        return target;
    }
    *error = u"no free name"_s;
    return QString();
}
