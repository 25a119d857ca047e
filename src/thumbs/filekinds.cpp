/*
 * Sorts file names into kinds by finding the extension, wrapped in semicolons, in delimited lists,
 * while decodability is checked against a separate fixed list.
 */
#include "thumbs/filekinds.h"

using namespace Qt::StringLiterals;

TExtensionLists TExtensionLists::Defaults()
{
    return TExtensionLists{{
        u";bmp;ico;jpg;jpeg;png;tif;tiff;pcx;gif;j2k;"_s,
        u";wav;mp3;ra;mid;midi;"_s,
        u";avi;mpg;mpeg;mov;rm;"_s,
        QString(),
    }};
}

TExtensionLists TExtensionLists::FromKindEntries(const QStringList &kindEntries)
{
    TExtensionLists result{{u";"_s, u";"_s, u";"_s, u";"_s}};
    for (const QString &entry : kindEntries) {
        if (entry.size() < 2 || entry.at(0) < u'1' || entry.at(0) > u'4')
            continue;
        // "3=mp4" goes to index 2 and turns ";" into ";mp4;", so the closing separator also opens
        // the next extension.
        result.lists[entry.at(0).unicode() - u'1'] += entry.mid(2) + u';';
    }
    return result;
}

// An extension present in several lists gets the lowest kind.
TFileKind TExtensionLists::FileKind(const QString &fileName) const
{
    // The separators force whole matches: "jp" is not found inside ";jpg;".
    const QString wrapped = u';' + LowerExtension(fileName) + u';';
    for (int kind = 0; kind < 4; ++kind) {
        if (lists[kind].contains(wrapped))
            return TFileKind(kind + 1);
    }
    return fkNone;
}

bool IsDecodablePicture(const QString &fileName)
{
    const QString extension = LowerExtension(fileName);
    return !extension.isEmpty() && DecodablePictures.contains(u';' + extension + u';');
}
