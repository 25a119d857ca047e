#pragma once

#include <QByteArray>
#include <QString>

// Why the file cannot serve as the CMYK output profile of a print shop (a translated
// sentence naming the file), empty when it can: it exists, is a regular file (not a folder,
// device or FIFO), can be read, is an ICC profile of an output device (class 'prtr') in CMYK.
QString CmykProfileProblem(const QString &path);

// The profile's bytes; empty when it is no regular file, cannot be read or is far larger
// than a profile. Never waits on a FIFO or a device.
QByteArray ReadCmykProfile(const QString &path);

// Ghostscript's own CMYK profile (SWOP) when it is installed, else empty.
QString DefaultCmykProfile();

// The profile's own description ('desc' tag, ICC version 2 or 4), empty when it has none.
QString CmykProfileDescription(const QString &path);
