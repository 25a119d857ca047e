#pragma once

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

// Ghostscript's PDF/X definitions (PDFX_def.ps) as found on its own search path (`gs -h`)
// or in its versioned library folder; empty when it has none.
QString FindPdfXDefinitions(const QString &ghostscript);

// Writes a copy of the definitions to `target` that embeds `profile` (an absolute path) and
// names the condition and the title. Empty when written, else why not (translated).
QString WritePdfXPrefix(const QString &definitions, const QString &target, const QString &profile,
                        const TOutputCondition &condition, const QString &title);
