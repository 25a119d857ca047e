#pragma once

#include "calendar/calendarprint.h"
#include "calendar/calendarsetup.h"

class TCalendarDocument;

// The page of the document's motive `index` exactly as printing draws it.
void PreparePage(TMonthPage &page, const TCalendarDocument &document, int index,
                 const TPageEnvironment &environment);

// The job of the document's motives `first` to `last` with the texts the document holds.
TCalendarJob MakeCalendarJob(const TCalendarDocument &document, int first, int last,
                             const TPageEnvironment &environment);
