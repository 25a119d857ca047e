#pragma once

#include <QString>

// Ghostscript's pdfwrite converts to CMYK for the profile its profile folder holds as
// default_cmyk.icc and ignores -sOutputICCProfile. The run gets a profile folder of its own:
// Ghostscript's profiles with the output profile as default_cmyk.icc. Empty when made, else
// why not (translated). `definitions` is Ghostscript's PDFX_def.ps, whose installation's
// profiles are taken.
QString MakeGhostscriptProfiles(const QString &definitions, const QString &outputProfile,
                                const QString &folder);

// The output profile's place in such a folder.
QString OutputProfileIn(const QString &folder);
