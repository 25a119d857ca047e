#pragma once

#include <qpdf/QPDF.hh>

#include <QString>

class TCmykColours;

// Makes every page's drawing fit PDF/X-3:2002 in the profile's CMYK: colours given in RGB
// (rg, RG, and sc, scn, SC, SCN in a colour space built on DeviceRGB) become DeviceCMYK
// colours through the profile, the colour spaces built on RGB leave the resources, and the
// graphics states lose the keys PDF 1.3 does not know where they change nothing (opacity 1,
// no soft mask). What PDF/X-3 does not allow and cannot be converted this way (transparency,
// patterns and shadings, inline images, forms, annotations, fonts that are not embedded)
// is refused: the sentence says which page and what (translated); empty when done. The
// pictures are converted before (ConvertPicturesToCmyk). Throws what QPDF throws.
QString ConvertPagesToPdfX(QPDF &pdf, const TCmykColours &colours);
