#pragma once

#include "common/safewrite.h"
#include "printshop/sheetboxes.h"

#include <qpdf/QPDF.hh>

#include <QByteArray>
#include <QString>

// What the QPDF steps share. Their functions throw what QPDF throws; the callers turn it
// into a message.

// Sets MediaBox, BleedBox and TrimBox on every page, anchored at the top-left corner of the
// page's MediaBox so that the drawing stays put. CropBox and ArtBox go: a crop box would
// hide the bleed, and a PDF/X page has a trim box or an art box, not both. A page whose
// MediaBox differs from the asked sheet by more than `slackPoints` is a problem (returned
// as a translated sentence), not something to stretch.
QString PlaceBoxesOnPages(QPDF &pdf, const TSheetBoxes &boxes, double slackPoints);

// Writes the document in place of the file, as WriteFileSafely does, but as it is made: no
// copy of the whole document is held in memory. In the given PDF version when one is given.
// Streams are copied as they stand: nothing is decoded again; streams without a filter are
// deflated.
TWriteResult WritePdfFile(QPDF &pdf, const QString &file, const char *version = nullptr);

// A QPDF that keeps its warnings about damaged files to itself (the caller reports).
void QuietQpdf(QPDF &pdf);

// The message for a PDF QPDF could not handle.
QString QpdfFailure(const std::exception &failure);
