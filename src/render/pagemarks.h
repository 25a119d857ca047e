#pragma once

#include "owndates/owndates.h"
#include "render/holidays.h"
#include "render/pictureeffect.h"

#include <QString>
#include <QStringList>

#include <memory>

// What a page shows beyond the project's values, gathered when the page is prepared (see
// GatherPageMarks): painting reads only this, no file and no registry. Week numbers and
// moon phases are not here: the month grid computes them from its dates.
struct TPageMarks {
    // Whether the month grid marks the table's days.
    bool showHolidays = false;
    // The holidays file's entries, the region's days of the month's year (public ones and
    // observances) and the calendar files' events of the month, in date order; the
    // computed holidays of a day before the file's entries.
    THolyArray holidays;
    // The calendar files that gave no dates for the month (missing, unreadable, too
    // large), and what the others left out.
    QStringList calendarFileErrors;
    TLeftOutEvents calendarFilesLeftOut;
    // The picture effect with its mask; null: the picture as it is.
    std::shared_ptr<TPictureEffect> effect;
};
