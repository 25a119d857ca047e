#pragma once

#include "common/safewrite.h"

#include <QString>

// What the user chose last for a print shop's PDF, kept per user.
struct TPrintShopSettings {
    QString paper = QStringLiteral("A4"); // a paper's name or "WIDTHxHEIGHTmm"
    bool landscape = false;
    double bleed = 3; // millimetres: what most print shops ask
    bool cropMarks = true;
    bool pdfx = true;
    QString cmykProfile; // empty: the default profile
    double binding = 0;  // millimetres kept free at the top
    bool frontPage = false;
    // The print shop's sheet is the output: the previews show its page, bleed and binding.
    bool showSheet = false;
    // Pictures printed at fewer dots per inch are pointed out (the motives' grid, printing
    // and export).
    int minimumDpi = 200;
    bool operator==(const TPrintShopSettings &) const = default;
};

TPrintShopSettings LoadPrintShopSettings();
TWriteResult SavePrintShopSettings(const TPrintShopSettings &settings);
