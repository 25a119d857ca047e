#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

// The picture files of a folder whose names no path reaches (see UnreachableNames).
QList<QByteArray> UnreachablePictures(const QString &folder);

// Names them on `err`, escaped, in one message; nothing when there are none.
void ReportUnreachableFiles(QTextStream &err, const QString &folder,
                            const QList<QByteArray> &names);
