#include "owndates/owndates.h"

#include "owndates/icsmodel.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

// The pages of one calendar ask for a few periods; this many expansions are kept a file.
constexpr int KeptResultsPerFile = 8;

TIcsReadResult failed(TCalendarFileError kind, const QString &error)
{
    TIcsReadResult result;
    result.errorKind = kind;
    result.error = error;
    return result;
}

TIcsReadResult readFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return failed(TCalendarFileError::Missing, u"the file does not exist"_s);
    // A FIFO or a device could make the read wait for ever.
    if (!info.isFile())
        return failed(TCalendarFileError::Unreadable, u"not a regular file"_s);
    if (info.size() > MaxCalendarFileBytes)
        return failed(TCalendarFileError::TooLarge,
                      u"the file is larger than %1 MB"_s.arg(MaxCalendarFileBytes >> 20));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(TCalendarFileError::Unreadable, file.errorString());
    // One byte more than allowed tells a file that grew since it was looked at.
    const QByteArray data = file.read(MaxCalendarFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(TCalendarFileError::Unreadable, file.errorString());
    return ParseIcs(data);
}

TCalendarFileResult errorResult(TCalendarFileError kind, const QString &error)
{
    TCalendarFileResult result;
    result.errorKind = kind;
    result.error = error;
    return result;
}

TCalendarFileResult expanded(const TIcsReadResult &read, const QString &fileName,
                             const QDate &first, const QDate &last, const QTimeZone &zone,
                             const TCalendarFileOptions &options)
{
    if (!read.calendar)
        return errorResult(read.errorKind, read.error);
    return ExpandIcs(*read.calendar, fileName, first, last, zone, options);
}

} // namespace

TCalendarFileResult ReadCalendarFile(const QString &fileName, const QDate &first, const QDate &last,
                                     const QTimeZone &zone, const TCalendarFileOptions &options)
{
    return expanded(readFile(fileName), fileName, first, last, zone, options);
}

TCalendarFileResult ReadCalendarData(const QByteArray &data, const QString &fileName,
                                     const QDate &first, const QDate &last, const QTimeZone &zone,
                                     const TCalendarFileOptions &options)
{
    return expanded(ParseIcs(data), fileName, first, last, zone, options);
}

TCalendarFileCache::TCalendarFileCache()
{
    // One file at a time: a window's requests are few, and a core stays free.
    m_background.setMaxThreadCount(1);
}

TCalendarFileCache::~TCalendarFileCache()
{
    m_background.waitForDone();
}

std::optional<TCalendarFileResult> TCalendarFileCache::keptFor(const TEntry &entry,
                                                               const TRequest &request)
{
    for (const auto &[kept, result] : entry.results) {
        if (kept == request)
            return result;
    }
    for (const auto &[kept, result] : entry.results) {
        if (kept.zone != request.zone || kept.showYears != request.showYears ||
            kept.first > request.first || kept.last < request.last)
            continue;
        TCalendarFileResult part = result;
        part.dates.removeIf([&](const TOwnDate &own) {
            return own.date < request.first || own.date > request.last;
        });
        return part;
    }
    return std::nullopt;
}

void TCalendarFileCache::startInBackground(const QString &fileName, const TRequest &request,
                                           const QDate &first, const QDate &last,
                                           const QTimeZone &zone,
                                           const TCalendarFileOptions &options)
{
    const std::pair<QString, TRequest> key{fileName, request};
    {
        const QMutexLocker lock(&m_mutex);
        if (m_pending.contains(key))
            return;
        m_pending.insert(key);
    }
    m_background.start([=, this] {
        dates(fileName, first, last, zone, options, TCalendarFileWait::Yes);
        {
            const QMutexLocker lock(&m_mutex);
            m_pending.remove(key);
        }
        emit m_notifier.datesReady();
    });
}

TCalendarFileResult TCalendarFileCache::dates(const QString &fileName, const QDate &first,
                                              const QDate &last, const QTimeZone &zone,
                                              const TCalendarFileOptions &options,
                                              TCalendarFileWait wait)
{
    // Looked at before it is read: a change after this look is seen at the next request.
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) {
        const QMutexLocker lock(&m_mutex);
        m_entries.remove(fileName);
        return errorResult(TCalendarFileError::Missing, u"the file does not exist"_s);
    }
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    const TRequest request{first, last, zone.id(), options.showYears};

    std::shared_ptr<const TIcsCalendar> calendar;
    {
        const QMutexLocker lock(&m_mutex);
        const auto entry = m_entries.constFind(fileName);
        if (entry != m_entries.cend() && entry->modified == modified && entry->size == size) {
            if (!entry->calendar)
                return errorResult(entry->errorKind, entry->error);
            if (std::optional<TCalendarFileResult> kept = keptFor(*entry, request))
                return *kept;
            calendar = entry->calendar;
        }
    }
    if (wait == TCalendarFileWait::No) {
        startInBackground(fileName, request, first, last, zone, options);
        TCalendarFileResult pending;
        pending.pending = true;
        return pending;
    }
    if (!calendar) {
        // Read without the lock: other files' pages go on meanwhile.
        const TIcsReadResult read = readFile(fileName);
        const QMutexLocker lock(&m_mutex);
        TEntry &entry = m_entries[fileName];
        entry = TEntry{};
        entry.modified = modified;
        entry.size = size;
        entry.calendar = read.calendar;
        entry.errorKind = read.errorKind;
        entry.error = read.error;
        if (!read.calendar)
            return errorResult(read.errorKind, read.error);
        calendar = read.calendar;
    }

    TCalendarFileResult result = ExpandIcs(*calendar, fileName, first, last, zone, options);
    const QMutexLocker lock(&m_mutex);
    const auto entry = m_entries.find(fileName);
    if (entry != m_entries.end() && entry->calendar == calendar) {
        entry->results.prepend({request, result});
        if (entry->results.size() > KeptResultsPerFile)
            entry->results.removeLast();
    }
    return result;
}

void TCalendarFileCache::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
