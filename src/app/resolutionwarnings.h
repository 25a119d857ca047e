#pragma once

#include "calendar/pictureresolution.h"
#include "widgets/papersize.h"

#include <QList>
#include <QSize>
#include <QString>

class QWidget;
class TCalendarDocument;
class TUserDialogs;

// The page the calendar fills on a paper, in millimetres (below a print shop's binding).
QSizeF PageMillimetres(const TPaperInfo &paper);

// "112 dpi auf A3 — wird unscharf" for a picture that prints below the minimum on the
// paper; empty otherwise (and for a picture whose size is not known).
QString ResolutionWarning(const TAlbum &album, QSize picture, const TPaperInfo &paper,
                          int minimumDpi);

// The motives `first` to `last` of the document that print below the minimum on a page of
// `pageMm`; their pictures' sizes are those the motives' entries know.
QList<TLowResolution> LowResolutionMotives(TCalendarDocument &document, int first, int last,
                                           QSizeF pageMm, int minimumDpi);

// Lists the pictures that will print blurred and asks whether to go on; true when there
// are none or the user goes on.
bool ConfirmLowResolution(TUserDialogs &dialogs, QWidget *parent, const QList<TLowResolution> &low,
                          const QString &paperName);
