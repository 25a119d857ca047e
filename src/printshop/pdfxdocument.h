#pragma once

#include <qpdf/QPDF.hh>

#include <QByteArray>
#include <QString>

// The printing condition a PDF/X file's output intent names.
struct TOutputCondition {
    QString identifier; // OutputConditionIdentifier, e.g. "CGATS TR 001" or "FOGRA39"
    QString condition;  // OutputCondition, in words
    QString registry;   // RegistryName of the identifier; empty for a condition of one's own
    QString info;       // Info: the profile's description
};

// The condition of a CMYK profile: one of the registered ones when its description names it,
// else one of its own described by the profile.
TOutputCondition OutputConditionOf(const QString &profile);

// What makes the document itself PDF/X-3:2002 (its pages are converted by
// ConvertPagesToPdfX): the output intent with the whole profile embedded, the version key,
// the title, both dates and the trapping key in the document information, and nothing in the
// catalogue that PDF 1.3 does not know. Throws what QPDF throws.
void MakeDocumentPdfX(QPDF &pdf, const QByteArray &profile, const TOutputCondition &condition,
                      const QString &title);

// The version PDF/X-3:2002 is written in.
inline constexpr char PdfXVersion[] = "1.3";
