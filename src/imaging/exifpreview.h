#pragma once

#include "imaging/metadata.h"

#include <QImage>
#include <QSize>

// The thumbnail a camera embeds in a picture's EXIF data, turned upright and without the
// black bars some cameras add, when it can stand in for the decoded picture: at least
// `minSide` pixels on its long side and of the picture's aspect ratio. Null otherwise.
QImage UsableExifPreview(const TPictureMetadata &metadata, QSize uprightPictureSize, int minSide);

// A picture stored in the given EXIF orientation, turned upright.
QImage Upright(const QImage &stored, int orientation);
