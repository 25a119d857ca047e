#pragma once

#include "common/safewrite.h"

#include <QSettings>

#include <functional>

// Writing the per-user settings store. QSettings on Linux writes its file through a
// buffered QSaveFile whose write errors go unseen, so a full disk would leave the file
// empty; and a change it could not write stays pending in its shared cache of the file,
// to be written by whichever QSettings comes next. So settings are read through QSettings
// but written here: the store's keys as they stand, changed by `change`, go into the file
// in one checked step (QSettings' own text and lock file). On failure the file stays as
// it was, nothing stays pending, and the result says why.
TWriteResult ChangeSettings(const std::function<void(QSettings::SettingsMap &settings)> &change);
