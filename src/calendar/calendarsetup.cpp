#include "calendar/calendarsetup.h"

#include "common/regionalformat.h"
#include "i18n/babylon.h"
#include "imaging/metadata.h"
#include "imaging/picturefile.h"
#include "project/album.h"
#include "project/globals.h"
#include "thumbs/filesystem.h"
#include "thumbs/librarytexts.h"
#include "thumbs/thumb.h"
#include "thumbs/thumbmaker.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>

using namespace Qt::StringLiterals;

// With December as the end, a start in October leaves 13 - 10 = 3 pages: October, November and
// December. Fewer motives than months shorten the calendar in that case and for a full year.
int PageCount(int motives, const QDate &start, TPeriodEnd end)
{
    switch (end) {
    case TPeriodEnd::December:
        return std::min(motives, 13 - start.month());
    case TPeriodEnd::AfterMotives:
        return motives;
    case TPeriodEnd::OneYear:
        // A year from 15 March runs to 14 March, so March is needed twice and 13 months are
        // touched; from the first of a month it is exactly 12.
        return std::min(motives, start.day() == 1 ? 12 : 13);
    }
    return 0;
}

QList<TMotive> LoadMotives(const TAlbum &album)
{
    QList<TMotive> motives;
    // A path that names a folder counts as missing too, because isFile is asked and not just
    // exists.
    for (const QString &path : album.Images)
        motives.append(
            TMotive{path, {}, {}, !QFileInfo(QDir::fromNativeSeparators(path)).isFile()});
    return motives;
}

QList<TBusyLibrary> LoadMotiveTexts(QList<TMotive> &motives, int first, int last)
{
    // Each folder's library is read once, and only read: printing and exporting never
    // change a user's folder.
    QHash<QString, QHash<QString, TLibraryTexts>> libraries;
    QList<TBusyLibrary> busy;
    const std::chrono::milliseconds patience = TFileSystem::ThreadLockPatience();
    const auto restore = qScopeGuard([&] { TFileSystem::SetThreadLockPatience(patience); });
    for (int i = std::max(0, first); i <= last && i < motives.size(); ++i) {
        TMotive &motive = motives[i];
        const QFileInfo info(QDir::fromNativeSeparators(motive.path));
        const QString folder = info.absolutePath();
        if (!libraries.contains(folder)) {
            TLibraryLock lock;
            libraries.insert(folder, ReadLibraryTexts(folder, &lock));
            if (lock.busy) {
                busy.append({folder, lock.holder});
                // One wait for the whole job, not one for each folder.
                TFileSystem::SetThreadLockPatience(std::chrono::milliseconds(0));
            }
        }
        if (const TLibraryTexts *texts = FindLibraryTexts(libraries[folder], info.fileName())) {
            motive.title = texts->title;
            motive.description = texts->description;
            continue;
        }
        // Not in the library yet: the texts the picture itself carries, as a scan would
        // take them. A JPEG keeps them in the segments before its pixels, all within what
        // telling its size reads; other formats are read whole.
        TPictureBytes bytes = ReadPictureFile(info.filePath(), TPictureExtent::Header);
        if (bytes.ok() && bytes.format != TPictureFormat::Jpeg)
            bytes = ReadPictureFile(info.filePath());
        if (!bytes.ok())
            continue;
        TThumb seeded;
        ApplyMetadata(seeded, ReadPictureMetadata(bytes.data), true, true,
                      RegionalFormat::startupLocale());
        motive.title = seeded.Title;
        motive.description = seeded.Description.value_or(QStringList());
    }
    return busy;
}

void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const QList<TMotive> &motives,
                       int index, const QDate &month, TPeriodEnd end)
{
    // An index without a motive leaves the page as it was.
    if (index >= 0 && index < motives.size())
        SetupMonthDisplay(page, album, motives.at(index), index, month, end);
}

void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const TMotive &motive, int index,
                       const QDate &month, TPeriodEnd end)
{
    QString description;
    for (const QString &line : motive.description)
        description += line + u"\r\n"_s;

    TElements elements = album.Elements;
    for (TCalElement &element : elements) {
        switch (element.ElType) {
        case teTitle:
            element.Text = album.Name;
            break;
        case teImage:
            element.Text = motive.path;
            break;
        case teImageTitle:
            element.Text = motive.title;
            break;
        case teImageDescr:
            element.Text = description;
            break;
        case teMonthDisplay:
            if (element.Font)
                page.MonthImage.Font = *element.Font;
            break;
        case teMonthName:
        case teNone:
            break;
        }
    }
    page.Elements = elements;

    page.MonthImage.StartDate = QDateTime(month, QTime(0, 0));
    page.StartDay = 0;
    page.EndDay = 0;
    const int startDay = album.StartDate.date().day();
    if (end == TPeriodEnd::OneYear && startDay > 1) {
        if (index == 0)
            page.StartDay = startDay;
        else if (index == 12)
            page.EndDay = startDay - 1;
    }
    page.Borders =
        TPageMargins{album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom};
    page.MonthImage.FirstDayOfWeek = album.Weekday1Monday ? 1 : 0;
    page.FrameType = album.FrameType;
    page.FrameNameImages = album.FrameNameImages;
    page.FitImage = album.FitImages;
    page.FillImage = album.FillImages;
    page.Style =
        album.Style >= csClassic && album.Style <= csLine ? TCalendarStyle(album.Style) : csClassic;
    page.MonthImage.ShowWeekNumbers = album.WeekNumbers;
    page.MonthImage.ShowMoonPhases = album.MoonPhases;
}

void PreparePage(TMonthPage &page, const TAlbum &album, const TMotive &motive, int index,
                 const QDate &month, const TPageEnvironment &environment)
{
    // Months, weekdays and the computed holidays are named in the program's language; the
    // dates of the holidays file are written in the regional settings' format.
    page.MonthImage.Locale = LanguageLocale();
    page.Notice = album.AdText;
    SetupMonthDisplay(page, album, motive, index, month, album.PeriodEnd);
    page.Marks = GatherPageMarks(album, month, page.MonthImage.Zone, environment);
}

TPageMarks GatherPageMarks(const TAlbum &album, const QDate &month, const QTimeZone &zone,
                           const TPageEnvironment &environment)
{
    TMarkSources &sources = *environment.sources;
    TPageMarks marks;
    marks.showHolidays = album.UseHolidays;
    marks.effect = sources.effect(environment.framesDir, album.FrameNameImages);

    const THolyArray fileHolidays =
        sources.holidaysFile(environment.holidaysFile, environment.regional);
    // The files' own dates are asked of the cache each time: it reads a file again only
    // when it changed, so an edit shows at the next preparation.
    const QDate first(month.year(), month.month(), 1);
    QList<TOwnDate> ownDates;
    for (const TCalendarFile &file : album.CalendarFiles) {
        const TCalendarFileResult read = sources.calendarFiles().dates(
            file.path, first, first.addMonths(1).addDays(-1), zone,
            TCalendarFileOptions{file.showYears}, environment.calendarFileWait);
        if (!read.ok())
            marks.calendarFileErrors << file.path;
        marks.calendarFilesLeftOut.tooMany += read.leftOut.tooMany;
        marks.calendarFilesLeftOut.tooFine += read.leftOut.tooFine;
        marks.calendarFilesLeftOut.unreadable += read.leftOut.unreadable;
        ownDates.append(read.dates);
    }
    if (album.HolidayRegion.isEmpty() && ownDates.isEmpty()) {
        marks.holidays = fileHolidays;
        return marks;
    }
    const QList<TComputedHoliday> computed =
        sources.rules().holidays(album.HolidayRegion, month.year());
    for (const TComputedHoliday &day : computed)
        marks.holidays.append(THoliday{day.date, day.name(EnglishActive), day.isPublic});
    // Events of calendar files have a mark of their own.
    for (const TOwnDate &own : std::as_const(ownDates))
        marks.holidays.append(THoliday{own.date, own.name, false, true});
    // A file that still lists the public holidays (as the program once shipped it) would
    // name them twice.
    for (const THoliday &entry : fileHolidays) {
        const bool computedAlike =
            std::any_of(computed.cbegin(), computed.cend(), [&](const TComputedHoliday &day) {
                return day.date == entry.Date &&
                       (day.nameDe == entry.Name || day.nameEn == entry.Name);
            });
        if (!computedAlike)
            marks.holidays.append(entry);
    }
    // The grid walks the table along the month: in date order, a day's computed holidays
    // before the file's entries.
    std::stable_sort(marks.holidays.begin(), marks.holidays.end(),
                     [](const THoliday &a, const THoliday &b) { return a.Date < b.Date; });
    return marks;
}
