#include "project/globals.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString ProgramDir;
QString FramesDir;
QString ImagesDir;
QString HolidaysFile;
bool EnglishActive = false;
QString CommandLineFile;
QString LastDir;
QString LastImageDir;
bool ShowAssistantAtStart = true;
QString VersionFileAddress;

QString GetMyDocumentsFolder()
{
    return IncludeBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetMyPicturesFolder()
{
    return IncludeBackslash(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

void ListFolderFiles(const QString &folder, QStringList &list)
{
    list += QDir(folder).entryList(QDir::Files, QDir::Unsorted);
}
