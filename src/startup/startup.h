#pragma once

#include "startup/programfolders.h"

#include <QString>
#include <QStringList>

struct TStartup {
    QString programDir;    // where the program and its shipped data lie
    QString programFile;   // full path of the program, for the file-type registration
    QStringList arguments; // command-line arguments without the program name
};
// The running program's paths and arguments.
TStartup StartupFromApplication();

// The program's folders (ChooseProgramFolders) and the language, as headless commands need
// them; the user's holidays file is copied from the shipped one when it is not there yet.
TProgramFolders InitProgramFolders(const TStartup &startup);

// The start-up routine: folders, language, the "Images" folder, the file-type check and
// the command-line file. An installed program leaves the file type to the installation's
// desktop entry and MIME package.
void InitGlobals(const TStartup &startup);
