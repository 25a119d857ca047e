#pragma once

#include "printshop/cmykprofile.h"
#include "printshop/sheetboxes.h"

#include <QByteArray>
#include <QString>

class TCmykPictureQueue;

struct TPrintShopOptions {
    bool pdfx = false;   // PDF/X-3:2002 in CMYK
    QString cmykProfile; // ICC profile of the output condition; empty: DefaultCmykProfile()
    QString title;       // the document's title (PDF/X requires one); empty: the file's name
};

struct TPrintShopResult {
    bool ok = false;
    QString error; // a translated sentence
};

// The PDF Qt wrote (every page drawn on the whole sheet) made ready for a print shop: every
// page gets MediaBox (exactly the sheet, anchored at the top-left corner of Qt's page, so the
// drawing does not move although Qt rounded the page to whole points), BleedBox and TrimBox.
// With `pdfx` the colours go to CMYK through LittleCMS and the file becomes PDF/X-3:2002 with
// the profile as its output intent; `pictures`, when given, holds the pictures the drawing
// has stand-ins for, converted for the same profile. The file is replaced in one step: on any
// failure nothing is written and an existing file stays as it was. The boxes and the profile
// are checked before any work.
TPrintShopResult WritePrintShopPdf(const QByteArray &qtPdf, const TSheetBoxes &boxes,
                                   const TPrintShopOptions &options, const QString &file,
                                   TCmykPictureQueue *pictures = nullptr);
