#pragma once

#include "project/album.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

// Below this many dots per inch a printed photo starts to look soft.
constexpr int DefaultMinimumDpi = 200;

// The resolution a picture of `picture` pixels prints at on the project's page of `page`
// millimetres (the part of the paper the calendar page fills): the picture's pixels over the
// printed size of the part of it shown, in dots per inch. 0 when the page shows no picture.
double PrintedPictureDpi(const TAlbum &album, QSize picture, QSizeF page);

// A motive whose picture prints below the minimum.
struct TLowResolution {
    int index = 0; // motive index
    QString path;
    int dpi = 0;
};
// The motives `first` to `last` whose pictures (full sizes in motive order; an invalid size
// is a picture that cannot be read, left out) print below `minimumDpi`.
QList<TLowResolution> LowResolutionMotives(const TAlbum &album, const QList<QSize> &pictures,
                                           QSizeF page, int minimumDpi, int first = 0,
                                           int last = -1);

// "112 dpi auf A3 — wird unscharf".
QString LowResolutionText(int dpi, const QString &paperName);
