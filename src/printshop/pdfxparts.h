#pragma once

#include "printshop/pageboxes.h"
#include "printshop/sheetboxes.h"

#include <QString>
#include <QStringList>

// Ghostscript's PDF/X files of consecutive page ranges joined into one, in order: the first
// part gives the catalogue (its output intent) and the document information, every part its
// pages with their own resources. Ghostscript moves each page's MediaBox to the origin and
// writes an ArtBox beside the TrimBox; the boxes are set again as asked, anchored at the
// top-left corner as before. The document information gets the title and says the file is
// not trapped. A part without the PDF/X version key or the output intent is an error.
TPdfBytes JoinPdfXParts(const QStringList &partFiles, const TSheetBoxes &boxes,
                        const QString &title);
