#include "app/unreadablenames.h"

#include "imaging/pictureformat.h"
#include "platform/rawnames.h"
#include "widgets/unreachablefiles.h"

#include <QFile>

using namespace Qt::StringLiterals;

QList<QByteArray> UnreachablePictures(const QString &folder)
{
    QList<QByteArray> pictures;
    for (const QByteArray &name : UnreachableNames(folder)) {
        if (FormatForExtension(LowerExtension(QFile::decodeName(name))) != TPictureFormat::Unknown)
            pictures.append(name);
    }
    return pictures;
}

void ReportUnreachableFiles(QTextStream &err, const QString &folder, const QList<QByteArray> &names)
{
    if (!names.isEmpty())
        err << UnreachableFilesMessage(folder, names) << Qt::endl;
}
