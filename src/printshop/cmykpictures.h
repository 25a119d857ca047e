#pragma once

#include "printshop/pageboxes.h"

#include <QByteArray>
#include <QString>

// The RGB pictures of a PDF Qt wrote, converted to CMYK for the output profile by
// LittleCMS (from sRGB, perceptually, with black point compensation): JPEG pictures become
// CMYK JPEGs, the others CMYK pixels compressed with Flate. Ghostscript passes CMYK
// pictures through instead of converting every pixel itself, which is most of the time a
// PDF/X conversion takes. Pictures in any other form are left to Ghostscript.
TPdfBytes ConvertPicturesToCmyk(const QByteArray &pdf, const QString &cmykProfile);
