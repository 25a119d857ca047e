#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a test needs to know of a PDF for a print shop, read from the file's own dictionaries
// through QPDF (pdfinfo -box invents the boxes a page does not have).
namespace PdfFacts {

// A box as the page dictionary holds it, in points (PDF user space, y upwards).
struct TBox {
    bool present = false;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// The boxes a page has itself; MediaBox and CropBox also when a parent page-tree node gives
// them.
struct TPageBoxes {
    TBox media;
    TBox crop;
    TBox bleed;
    TBox trim;
    TBox art;
};

struct TOutputIntent {
    QString subtype;             // "GTS_PDFX"
    QString conditionIdentifier; // OutputConditionIdentifier
    QString condition;           // OutputCondition
    QString registry;            // RegistryName
    QByteArray profile;          // DestOutputProfile's decoded bytes; empty without one
    int components = 0;          // the profile stream's /N
};

// An image XObject as the file stores it.
struct TImage {
    int width = 0;
    int height = 0;
    QString colorSpace; // the family's name, e.g. "DeviceCMYK", "ICCBased", "Indexed"
    QString filter;     // the last filter, e.g. "DCTDecode"
    QByteArray digest;  // SHA-1 of the stream's bytes as stored
};

struct TPdfFacts {
    QString error;       // why the file could not be read; the rest is empty then
    QString version;     // of the header, e.g. "1.3"
    QString pdfxVersion; // the document information's GTS_PDFXVersion
    QString title;
    QString trapped; // the name without its slash, e.g. "False"
    bool creationDate = false;
    bool modDate = false;
    QList<TPageBoxes> pages;
    QList<TOutputIntent> outputIntents; // of the catalogue
    QStringList fonts;                  // BaseFont of every font used (descendants included)
    QStringList unembeddedFonts;        // those without FontFile, FontFile2 or FontFile3
    // Every place that still asks for DeviceRGB: colour-space resources, image XObjects,
    // inline images, transparency groups, and the operators rg, RG and cs/CS /DeviceRGB of
    // page, form and pattern contents.
    QStringList deviceRgbUses;
    QList<TImage> images; // every image XObject used, once
};

TPdfFacts Read(const QString &file);
TPdfFacts ReadBytes(const QByteArray &pdf);

} // namespace PdfFacts
