#pragma once

#include <QString>

// Runs the desktop program: one instance per user, the main window with the project
// named on the command line (or none). Returns the exit code.
int RunWindowCommand(const QString &projectFile);
