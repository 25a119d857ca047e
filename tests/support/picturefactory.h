#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Writes pictures for tests: every format the program reads, with IPTC and EXIF fields
// where asked.
namespace PictureFactory {

// A picture with a colour gradient, so that scaled copies can be told apart.
QImage gradient(int width, int height, QColor base = QColor(200, 120, 40));

bool writeQt(const QImage &image, const QString &path, const char *format, int quality = 90);
bool writePcx(const QImage &image, const QString &path);
bool writeJpeg2000(const QImage &image, const QString &path);
// An uncompressed grey TIFF whose header claims the given size; it holds 16 bytes of
// pixels, so a large claim makes a hostile file of a few hundred bytes.
QByteArray tiffClaiming(quint32 width, quint32 height);
// An uncompressed CMYK TIFF of the picture with 8 or 16 bits a sample (as print shops and
// scanners write them); the ink is the plain complement of the colour, black under-colour
// taken out.
QByteArray tiffCmyk(const QImage &picture, int bitsPerSample);

struct Metadata {
    QString headline, caption, country, copyright;
    QString make, model, dateTime;
    int orientation = 0; // EXIF orientation, 0 = none
};
bool writeMetadata(const QString &path, const Metadata &metadata);
// Embeds a JPEG preview in the picture's EXIF data, as cameras do, with an orientation
// (0: none).
bool writeExifPreview(const QString &path, const QImage &preview, int orientation = 0);

} // namespace PictureFactory
