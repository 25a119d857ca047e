#pragma once

#include <qpdf/QPDF.hh>

#include <QString>

class TCmykColours;
class TCmykPictureQueue;

// Every picture of the document in DeviceRGB goes to the profile's CMYK: a stand-in of the
// queue (may be null) gets the picture converted for it; any other picture is decoded and
// converted here, on every core. JPEGs stay JPEGs, others are deflated. Empty when done,
// else why not (a translated sentence). Throws what QPDF throws.
QString ConvertPicturesToCmyk(QPDF &pdf, const TCmykColours &colours, TCmykPictureQueue *queue);
