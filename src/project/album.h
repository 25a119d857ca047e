#pragma once

#include "project/elements.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

// Where the calendar ends: in December of the start year, after one page per motive,
// or one year after the start day (which may need a thirteenth page).
enum class TPeriodEnd { December = 0, AfterMotives = 1, OneYear = 2 };

// What reading or writing a project file reports to the caller, who shows it.
struct TProjectFileResult {
    bool ok = true;
    QString error;   // why the file could not be read or written
    QString warning; // read anyway, but the user should know (element heights off)
    // The file exists and holds at least one section of a project ("Album", "Images",
    // "Calendar", "IndexTitle", "IndexText" or an element section).
    bool projectSections = false;
    // What every project file holds and this one lacks ("Calendar/StartDate", "CElement3"):
    // a file cut short. The values took their defaults.
    QStringList missingParts;
};

// One calendar project: its pictures (motives) in page order, the page layout, the
// period, the front page and the ad text. Titles and descriptions of the motives are
// not part of it: they belong to the thumbnail libraries beside the pictures.
// An iCalendar file whose events the month grids show as own dates.
struct TCalendarFile {
    QString path;
    bool showYears = false; // a yearly event counts its years: "Oma (80)"
    bool operator==(const TCalendarFile &) const = default;
};

// The most calendar files a project names.
constexpr int MaxCalendarFiles = 50;

class TAlbum {
public:
    TAlbum();

    QString Name;
    QString FileName;
    QStringList Images; // full paths; index 0 fills the first month
    bool Modified = false;
    QString FrameNameImages; // effect mask name; no such mask means no effect
    qint32 FrameType = 0;    // 0 none, 1 single line, 2 double line
    QDateTime StartDate;     // its month is the month of the first page
    double BorderLeft = 0;   // margins in percent of the page
    double BorderTop = 0;
    double BorderRight = 0;
    double BorderBottom = 0;
    bool FitImages = false;
    bool FillImages = false; // the picture fills its band edge to edge, cut to its shape
    bool Weekday1Monday = true;
    TElements Elements;
    QString IndexTitle;
    TFontRef IndexTitleFont;
    QStringList IndexText;
    TFontRef IndexTextFont;
    QString AdText;
    qint32 Style = csClassic;
    bool UseHolidays = false;
    // The region whose holidays the month grids show beside the holidays file: a country or
    // region code of the holiday rules (DE-BY); empty for none, as in older files.
    QString HolidayRegion;
    QList<TCalendarFile> CalendarFiles; // own dates from calendar files
    bool WeekNumbers = false;           // the grids show the weeks' numbers
    bool MoonPhases = false;            // the grids show new, full moon and the quarters
    TPeriodEnd PeriodEnd = TPeriodEnd::December;
    // Keys of the file whose values no format could read: they took their defaults, so
    // saving over the file would lose them for good. Whoever opens the file names them.
    QStringList UnreadValues;

    // Reads the file named by FileName. A missing file or unreadable values give the
    // defaults; only a file that exists but cannot be read gives an error.
    TProjectFileResult LoadFromFile(const QLocale &regional);
    // The same from a file's content (FileName is not used).
    TProjectFileResult LoadFromBytes(const QByteArray &bytes, const QLocale &regional);
    // Writes the whole file atomically when modified (or when forced, as Save As does).
    // On failure the project stays modified and the result names the error.
    TProjectFileResult SaveToFile(const QLocale &regional, bool force = false);
    // The file's content as SaveToFile writes it.
    QByteArray ToBytes(const QLocale &regional) const;

    void SetDefaultElements();
    void ResetElementSizes();
};

// True while German is active, false with the English language file.
bool DefaultWeekday1Monday();
// The maker's short web address, in the form for the active language.
QString DefaultAdText();

// A copy whose fonts are copies too: changing it leaves the original as it was.
TAlbum DeepCopy(const TAlbum &album);
