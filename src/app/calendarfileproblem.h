#pragma once

#include "owndates/owndates.h"

#include <QString>

// Why a calendar file gives no dates, in the program's language, naming the file; empty
// when it gives them.
QString CalendarFileProblem(const QString &path, const TCalendarFileResult &read);

// "Kalenderdatei "…": text".
QString NamedCalendarFile(const QString &path, const QString &text);

// The events a readable file leaves out, counted by their reasons, in the program's
// language; empty when it leaves none out.
QString CalendarFileLeftOut(const TCalendarFileResult &read);
