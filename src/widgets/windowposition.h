#pragma once

#include "common/safewrite.h"

class QWidget;

// Window bounds in the settings store's "Positions" group, as "<window>_L", "_T", "_W" and
// "_H"; components with a "tag" above 0 keep theirs as "<window>_<component>_L" and so on.

// Applies stored bounds; a window without any stored position is centred on its screen.
void RestoreWindowPosition(QWidget *window);
// Stores the bounds; a store that cannot be written stays as it was, and the result says so.
TWriteResult SaveWindowPosition(QWidget *window);
