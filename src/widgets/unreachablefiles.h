#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The message that names the files of a folder whose names no path reaches (raw names,
// see UnreachableNames), escaped, for the window and the command line alike.
QString UnreachableFilesMessage(const QString &folder, const QList<QByteArray> &names);
