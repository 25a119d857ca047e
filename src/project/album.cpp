/*
 * Gives a new project its defaults and makes copies that share no fonts with their source. Names,
 * the first weekday and the ad text depend on the language active at that moment, so it must be
 * set before an album is constructed.
 */
#include "project/album.h"

#include "i18n/babylon.h"
#include "project/globals.h"

using namespace Qt::StringLiterals;

namespace {

const QString kFrontPageFace = u"Arial"_s;
const QString kElementFace = u"Times Roman"_s;

QString defaultElementName(const TElementDefault &def)
{
    return Translate(QString::fromUtf16(def.nameKey), QString::fromUtf16(def.germanName));
}

} // namespace

TAlbum::TAlbum()
    : StartDate(QDateTime::currentDateTime()), Weekday1Monday(DefaultWeekday1Monday()),
      IndexTitleFont(TFont::make(kFrontPageFace)), IndexTextFont(TFont::make(kFrontPageFace)),
      AdText(DefaultAdText())
{
    SetDefaultElements();
}

void TAlbum::SetDefaultElements()
{
    // The table is read by element index and must have at least ElementCount entries.
    const auto &table = DefaultElementTable();
    for (int i = 0; i < ElementCount; ++i) {
        TCalElement &el = Elements[i];
        el.Name = defaultElementName(table[i]);
        el.ElType = table[i].type;
        el.Space = table[i].space;
        el.Checked = true;
        el.Font = TFont::make(kElementFace);
        el.Text.clear();
    }
}

// Elements are found by name, not by position. One whose name is not in the active language's
// defaults keeps its height.
void TAlbum::ResetElementSizes()
{
    for (const TElementDefault &def : DefaultElementTable()) {
        const QString name = defaultElementName(def);
        for (TCalElement &el : Elements) {
            if (el.Name == name)
                el.Space = def.space;
        }
    }
}

bool DefaultWeekday1Monday()
{
    return !EnglishActive;
}

QString DefaultAdText()
{
    return EnglishActive ? u"www.kelvo-pictarium.com"_s : u"www.kelvo-pictarium.de"_s;
}

TAlbum DeepCopy(const TAlbum &album)
{
    const auto copyFont = [](const TFontRef &font) {
        return font ? std::make_shared<TFont>(*font) : font;
    };
    // The plain copy still shares its fonts with the original. The lines below replace them one by
    // one, and a null font stays null.
    TAlbum copy = album;
    copy.IndexTitleFont = copyFont(album.IndexTitleFont);
    copy.IndexTextFont = copyFont(album.IndexTextFont);
    for (TCalElement &element : copy.Elements)
        element.Font = copyFont(element.Font);
    return copy;
}
