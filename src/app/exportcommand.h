#pragma once

#include "calendar/calendarsetup.h"

#include <QPageSize>
#include <QString>
#include <QTextStream>

#include <optional>

// Draws a project's pages exactly as printing does, into a PDF or into PNG files.
struct TExportRequest {
    enum class Format { Pdf, Png };
    Format format = Format::Pdf;
    QString output;  // the PDF file, or the folder for the PNG files
    QString project; // the .alx file
    QPageSize paper = QPageSize(QPageSize::A4);
    bool landscape = false;
    int dpi = 300;
    // For a print shop: a bleed (millimetres on every side), crop marks, PDF/X-3 in CMYK
    // through this profile (empty: the default one); and a strip kept free at the top of
    // every page for a binding (millimetres).
    double bleed = 0;
    bool cropMarks = false;
    bool pdfx = false;
    QString cmykProfile;
    double binding = 0;
    int minimumDpi = 200;          // pictures printed at fewer dots per inch are named
    std::optional<TPeriodEnd> end; // none: the end the project keeps
    int month = -1;                // only the page of this motive index; -1: all pages
    bool frontPage = false;
    std::optional<QString> region; // the holidays' region; none: the project's
    QStringList calendarFiles;     // own dates from these instead of the project's
    bool weekNumbers = false;      // week numbers even where the project has none
    bool moonPhases = false;       // moon phases even where the project has none
};

// Returns the process exit code; messages go to `err`. The program's folders and language
// are set up (InitProgramFolders).
int RunExportCommand(const TExportRequest &request, QTextStream &err);
