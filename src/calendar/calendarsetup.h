#pragma once

#include "render/monthpage.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TAlbum;

// Where the calendar ends: in December of the start year, after one page per motive,
// or one year after the start day (which may need a thirteenth page).
enum class TPeriodEnd { December, AfterMotives, OneYear };

// The number of calendar pages for the motives and the start date.
int PageCount(int motives, const QDate &start, TPeriodEnd end);

// A motive of the project: the picture and the texts its folder's library keeps for it.
struct TMotive {
    QString path;
    QString title;
    QStringList description;
};

// The project's motives in page order, without their texts yet. Pictures that no longer
// exist are dropped from the project's list (without marking it modified).
QList<TMotive> LoadMotives(TAlbum &album);
// Gives motives `first` to `last` their title and description: from the thumbnail library
// of the picture's folder (read only, never changed), or from the picture's IPTC texts
// when the library has no entry for it. Only the pages drawn need them.
void LoadMotiveTexts(QList<TMotive> &motives, int first, int last);

// Gives a page the data of motive `index` shown in the month of `month`: element texts,
// margins, frame, effect, fit switch, grid style, first weekday and start and end day.
void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const QList<TMotive> &motives,
                       int index, const QDate &month, TPeriodEnd end);
// The same for one motive at its index (which decides where a one-year period begins and
// ends).
void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const TMotive &motive, int index,
                       const QDate &month, TPeriodEnd end);
