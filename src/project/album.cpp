#include "project/album.h"

#include "i18n/babylon.h"
#include "project/globals.h"

using namespace Qt::StringLiterals;

namespace {

const QString kFrontPageFace = u"Arial"_s;
const QString kElementFace = u"Times Roman"_s;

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
    const auto &table = DefaultElementTable();
    for (int i = 0; i < ElementCount; ++i) {
        TCalElement &el = Elements[i];
        el.Name = QString::fromUtf16(table[i].germanName); // shown in the active language
        el.ElType = table[i].type;
        el.Space = table[i].space;
        el.Checked = true;
        el.Font = TFont::make(kElementFace);
        el.Text.clear();
    }
}

void TAlbum::ResetElementSizes()
{
    // An element is known by its name: a default name kept in German or read in the active
    // language; a name of another language or of the user's keeps its height.
    for (const TElementDefault &def : DefaultElementTable()) {
        const QString german = QString::fromUtf16(def.germanName);
        const QString shown = Translate(QString::fromUtf16(def.nameKey), german);
        for (TCalElement &el : Elements) {
            if (el.Name == german || el.Name == shown)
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
