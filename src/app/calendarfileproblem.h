#pragma once

#include "owndates/owndates.h"

#include <QString>

// Why a calendar file gives no dates, in the program's language, naming the file; empty
// when it gives them.
QString CalendarFileProblem(const QString &path, const TCalendarFileResult &read);
