#include "thumbs/userlibrary.h"

#include "common/folderpath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString TUserLibraries::PathFor(const QString &folder)
{
    if (Root.isEmpty() || folder.isEmpty())
        return {};
    // A hash keeps any path, however long or odd, a valid file name.
    const QString key =
        QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return IncludeBackslash(Root) + QString::fromLatin1(hash.toHex()) + u".lib"_s;
}
