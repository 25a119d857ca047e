#pragma once

#include <QString>

// The user's XDG base folders, read from the environment at every call so that tests
// can point them at temporary folders.
QString XdgDataHome();   // $XDG_DATA_HOME or ~/.local/share
QString XdgConfigHome(); // $XDG_CONFIG_HOME or ~/.config
