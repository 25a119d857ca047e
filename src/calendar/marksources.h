#pragma once

#include "holidays/holidayregistry.h"
#include "owndates/owndates.h"
#include "render/holidays.h"
#include "render/pictureeffect.h"

#include <QHash>
#include <QLocale>
#include <QString>

#include <memory>
#include <mutex>

// Where the marks of pages come from: the holiday rules of the regions, the calendar
// files, the holidays file and the effect masks of the frames folder, with what was read
// of them kept. The holidays file is read again only when it changed, a mask only when its
// file changed, so that the preview, prepared again and again, reads neither each time.
// Owned by whoever prepares pages (the window, an export) and shared by its pages, which
// may be prepared on several threads at once.
class TMarkSources {
public:
    // Without rules no region has holidays; without a cache of its own the sources read
    // calendar files into one they own.
    explicit TMarkSources(
        std::shared_ptr<const THolidayRegistry> rules = nullptr,
        std::shared_ptr<TCalendarFileCache> calendarFiles = std::make_shared<TCalendarFileCache>());

    // Never null: a registry without countries when none was given.
    const THolidayRegistry &rules() const;
    TCalendarFileCache &calendarFiles() const { return *m_calendarFiles; }

    // The holidays file's entries, dates read in the regional format. A file that cannot
    // be read gives what it gave when it last could (nothing before).
    THolyArray holidaysFile(const QString &fileName, const QLocale &regional);
    // The effect of a mask name of the frames folder; null when it has no mask.
    std::shared_ptr<TPictureEffect> effect(const QString &framesDir, const QString &name);

private:
    struct TReadHolidays {
        QString stamp; // when and how large the file was, and the format of its dates
        THolyArray table;
    };
    struct TReadEffect {
        QString stamp; // the mask file, when and how large it was
        std::shared_ptr<TPictureEffect> effect;
    };

    std::shared_ptr<const THolidayRegistry> m_rules;
    std::shared_ptr<TCalendarFileCache> m_calendarFiles;
    std::mutex m_mutex; // what was read
    QHash<QString, TReadHolidays> m_holidaysFiles;
    QHash<QString, TReadEffect> m_effects; // by frames folder and name
};
