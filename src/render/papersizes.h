#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <optional>

// The papers offered by name; any other size is given in millimetres.
QList<QPageSize::PageSizeId> NamedPaperSizes();

// A paper named "A4", "a3", "Letter" ... or given as "300x300mm" (also "300x300",
// "300×300 mm", decimals with a point). Nothing for anything else; the range of sizes is
// checked where the sheet is laid out.
std::optional<QPageSize> ParsePaperSize(const QString &text);

// The paper as a user reads it: "A3", or "300 × 300 mm" for a size of its own.
QString PaperSizeName(const QPageSize &paper);

// A paper of its own in millimetres, kept exactly (not snapped to a near standard size).
QPageSize CustomPaperSize(QSizeF millimetres);

// The paper as it stands, in millimetres.
QSizeF PaperMillimetres(const QPageSize &paper, bool landscape);
