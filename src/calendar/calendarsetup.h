#pragma once

#include "calendar/marksources.h"
#include "project/album.h"
#include "render/monthpage.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

// The number of calendar pages for the motives and the start date.
int PageCount(int motives, const QDate &start, TPeriodEnd end);

// A motive of the project: the picture and the texts its folder's library keeps for it.
struct TMotive {
    QString path;
    QString title;
    QStringList description;
    bool missing = false; // the file is gone: the page keeps its month, without picture
};

// The project's motives in page order, without their texts yet. A picture that no longer
// exists keeps its place (and month), marked missing.
QList<TMotive> LoadMotives(const TAlbum &album);
// Gives motives `first` to `last` their title and description: from the thumbnail library
// of the picture's folder (read only, never changed), or from the picture's IPTC texts
// when the library has no entry for it. Only the pages drawn need them.
// Returns the folders whose library another program kept locked (see ReadLibraryTexts);
// after the first, the others are not waited for.
struct TBusyLibrary {
    QString folder;
    qint64 holder = 0; // process id, 0 when not known
};
QList<TBusyLibrary> LoadMotiveTexts(QList<TMotive> &motives, int first, int last);

// What preparing a page needs besides the project: where the effect masks lie, the
// holidays file and the regional settings its dates are written in, and the sources of
// the page's marks (the holiday rules, the calendar files), with what was read of them.
struct TPageEnvironment {
    QString framesDir;
    QString holidaysFile;
    QLocale regional;
    std::shared_ptr<TMarkSources> sources = std::make_shared<TMarkSources>();
    // A window's page does not wait for calendar files: it shows them once they are read
    // (the cache's notifier() says when to prepare it again).
    TCalendarFileWait calendarFileWait = TCalendarFileWait::Yes;
};

// Prepares the page of motive `index` (shown in `month`) for the preview, printing and
// export alike: the element texts and layout values of SetupMonthDisplay, the ad text,
// month and weekday names in the program's language, and its marks (GatherPageMarks).
void PreparePage(TMonthPage &page, const TAlbum &album, const TMotive &motive, int index,
                 const QDate &month, const TPageEnvironment &environment);

// What the page of `month` shows beyond the project's values, read from the environment's
// sources: the holidays of the file and the region, the calendar files' events (their days
// counted in `zone`) and the picture effect's mask.
TPageMarks GatherPageMarks(const TAlbum &album, const QDate &month, const QTimeZone &zone,
                           const TPageEnvironment &environment);

// Gives a page the data of motive `index` shown in the month of `month`: element texts,
// margins, frame, effect, fit switch, grid style, first weekday and start and end day.
void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const QList<TMotive> &motives,
                       int index, const QDate &month, TPeriodEnd end);
// The same for one motive at its index (which decides where a one-year period begins and
// ends).
void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const TMotive &motive, int index,
                       const QDate &month, TPeriodEnd end);
