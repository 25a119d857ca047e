#pragma once

#include "imaging/pictureformat.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The kind of file an entry stands for, by its extension.
enum TFileKind : std::uint8_t {
    fkNone = 0,
    fkPicture = 1,
    fkSound = 2,
    fkVideo = 3,
    fkOther = 4,
};

// One list per kind 1..4: ";" and then each lower-case extension followed by ";".
struct TExtensionLists {
    std::array<QString, 4> lists;

    static TExtensionLists Defaults();
    // Each string is a kind digit "1" to "4", one separator character, then an extension
    // ("1=psd"); strings beginning with anything else are ignored.
    static TExtensionLists FromKindEntries(const QStringList &kindEntries);

    TFileKind FileKind(const QString &fileName) const;
};

// Only these extensions get a picture thumbnail, whatever the picture list holds.
inline const QString DecodablePictures =
    QStringLiteral(";bmp;ico;jpg;jpeg;png;tif;tiff;pcx;gif;j2k;");

bool IsDecodablePicture(const QString &fileName);
