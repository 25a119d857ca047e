#pragma once

#include <QString>
#include <QStringList>

struct TStartup {
    QString programDir;    // where the program and its shipped data lie
    QString programFile;   // full path of the program, for the file-type registration
    QStringList arguments; // command-line arguments without the program name
};
// The running program's paths and arguments.
TStartup StartupFromApplication();

// The folders beside the program and the language, as headless commands need them.
void InitProgramFolders(const TStartup &startup);

// The start-up routine: folders, language, the "Images" folder, the file-type check and
// the command-line file. Where the program folder cannot be written (an installed
// program), the writable files live in the user's data folder instead.
void InitGlobals(const TStartup &startup);
