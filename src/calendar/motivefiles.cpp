#include "calendar/motivefiles.h"

#include "common/folderpath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

int MoveMotives(QStringList &images, QList<int> selected, int dropIndex)
{
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    QStringList moved;
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const int i = *it;
        if (i < 0 || i >= images.size())
            continue;
        moved.prepend(images.takeAt(i));
        if (i + 1 < dropIndex) // an index before the target: the target moves up
            --dropIndex;
    }
    dropIndex = std::clamp(dropIndex, 0, int(images.size()));
    for (qsizetype k = 0; k < moved.size(); ++k)
        images.insert(dropIndex + k, moved.at(k));
    return dropIndex;
}

bool IsOnReadOnlyMedia(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType().toLower();
    return storage.isReadOnly() || type == "iso9660" || type == "udf";
}

namespace {

QByteArray contentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool sameContents(const QString &a, const QString &b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    const QByteArray hash = contentHash(a);
    return !hash.isEmpty() && hash == contentHash(b);
}

} // namespace

QString CopyPictureInto(const QString &source, const QString &targetFolder, QString *error)
{
    const QFileInfo info(source);
    const QString folder = IncludeBackslash(targetFolder);
    if (!QDir().mkpath(folder)) {
        *error = u"cannot create %1"_s.arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString target =
            folder + (n == 1 ? info.fileName() : u"%1 (%2)%3"_s.arg(base).arg(n).arg(suffix));
        if (QFileInfo::exists(target)) {
            if (sameContents(source, target))
                return target;
            continue;
        }
        QFile file(source);
        if (!file.copy(target)) {
            *error = file.errorString();
            return QString();
        }
        // A copy from a read-only medium keeps its read-only mark; ours must be writable.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        return target;
    }
    *error = u"no free name"_s;
    return QString();
}
