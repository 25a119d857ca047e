#pragma once

#include "app/exportcommand.h"
#include "app/holidayscommand.h"

#include <QString>
#include <QStringList>

// What the program was asked to do on its command line.
struct TCommandLine {
    enum class Action { ShowHelp, ShowVersion, OpenWindow, Scan, Export, Holidays, Error };
    Action action = Action::OpenWindow;
    QString projectFile; // the project to open, empty when none was named
    QString folder;      // the folder to scan
    TExportRequest exportRequest;
    THolidaysRequest holidaysRequest;
    QString error; // why the command line was not understood
};

TCommandLine ParseCommandLine(const QStringList &arguments);
QString UsageText();
QString VersionText();
