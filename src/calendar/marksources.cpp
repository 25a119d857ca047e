/*
 * Keeps what was read of the holidays files and effect masks in two tables, each entry beside a
 * stamp that decides whether its file is read again. Both lookups check and load under one mutex,
 * so a slow read also holds up threads asking for another file.
 */
#include "calendar/marksources.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// When and how large a file is: a file that changed has another stamp. Empty when there
// is no file.
QString fileStamp(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    return info.lastModified().toString(Qt::ISODateWithMs) + u'/' + QString::number(info.size());
}

} // namespace

TMarkSources::TMarkSources(std::shared_ptr<const THolidayRegistry> rules,
                           std::shared_ptr<TCalendarFileCache> calendarFiles)
    : m_rules(rules ? std::move(rules) : std::make_shared<const THolidayRegistry>()),
      m_calendarFiles(std::move(calendarFiles))
{
}

const THolidayRegistry &TMarkSources::rules() const
{
    return *m_rules;
}

THolyArray TMarkSources::holidaysFile(const QString &fileName, const QLocale &regional)
{
    // Taken before the read, so a file changed in between is stored under its older stamp and read
    // again next time.
    const QString stamp = fileStamp(fileName);
    const std::lock_guard lock(m_mutex);
    TReadHolidays &read = m_holidaysFiles[fileName];
    // The table is keyed by file alone, so asking in another locale replaces the entry. A failed
    // load leaves table and stamp untouched, and the next call tries again.
    if (stamp.isEmpty() || stamp + regional.name() != read.stamp) {
        THolyArray table;
        if (LoadHolidays(fileName, regional, table))
            read = TReadHolidays{stamp + regional.name(), std::move(table)};
    }
    return read.table;
}

std::shared_ptr<TPictureEffect> TMarkSources::effect(const QString &framesDir, const QString &name)
{
    const QString file = EffectMaskFile(framesDir, name);
    if (file.isEmpty())
        return nullptr;
    const QString stamp = file + u'|' + fileStamp(file);
    const std::lock_guard lock(m_mutex);
    TReadEffect &read = m_effects[framesDir + u'|' + name];
    // Unlike the holidays, a null result is kept too, until the stamp changes.
    if (read.stamp != stamp)
        read = TReadEffect{stamp, LoadPictureEffect(framesDir, name)};
    return read.effect;
}
