#pragma once

#include <QString>
#include <QStringList>

// One conversion of a PDF into PDF/X-3 in CMYK by Ghostscript.
struct TPdfXRun {
    QString ghostscript; // the program
    QString input;       // the PDF, boxes set
    int pages = 0;
    QString prefix;     // the PDF/X definitions written for this run (pdfxprefix.h)
    QString profiles;   // Ghostscript's profile folder for the run (ghostscriptprofiles.h)
    QString profile;    // the CMYK output profile in it, embedded as the output intent
    QString workFolder; // where the parts and Ghostscript's messages go
};

struct TPdfXParts {
    QStringList files; // PDF/X files of consecutive page ranges, in page order
    QString error;     // a translated sentence; empty when every part was made
};

// Converting pictures to CMYK is most of the work and Ghostscript does it on one core: the
// pages are split into consecutive ranges (one per core, at most four) converted at once by
// processes of their own. Pictures keep their resolution; pages are never turned.
TPdfXParts ConvertToPdfX(const TPdfXRun &run);

// The number of ranges ConvertToPdfX makes of `pages` pages.
int PdfXPartCount(int pages);
