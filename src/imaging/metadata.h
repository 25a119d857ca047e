#pragma once

#include <QByteArray>
#include <QString>

// The IPTC and EXIF fields that motives take their texts from.
struct TPictureMetadata {
    bool hasIptc = false;
    QString headline;     // IPTC 2:105
    QString caption;      // IPTC 2:120
    QString country;      // IPTC 2:101
    QString rightsNotice; // IPTC 2:116
    bool hasExif = false;
    QString make;
    QString model;
    QString dateTime;         // "YYYY:MM:DD HH:MM:SS" as the camera wrote it
    int orientation = 1;      // EXIF orientation 1..8 (1: stored upright)
    QByteArray exifThumbnail; // the JPEG a camera embeds, when asked for
};

// Reads the fields from a picture file's bytes; a file without metadata, or one Exiv2
// cannot parse, gives empty fields. Safe to call from several threads.
TPictureMetadata ReadPictureMetadata(const QByteArray &data, bool withThumbnail = false);
