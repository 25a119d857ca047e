#pragma once

#include "project/calfont.h"

#include <QString>

#include <array>
#include <cstdint>

// The kinds of page element; the ordinal is what files and controls use.
enum TElType : std::uint8_t {
    teNone = 0, // no element meant (no selection)
    teTitle = 1,
    teMonthName = 2,
    teImage = 3,
    teImageTitle = 4,
    teImageDescr = 5,
    teMonthDisplay = 6,
};

// One band of a calendar page.
struct TCalElement {
    QString Name;  // display name, also used to recognise an element on resetting sizes
    TFontRef Font; // shared with copies of the element array
    TElType ElType = teNone;
    qint32 Space = 0;    // share of the elements' height in 1/10000
    bool Checked = true; // shown; a hidden element keeps its (empty) band
    QString Text;        // content for the page being drawn; not stored in project files
};

// The six elements from the top band (index 0) to the bottom band (index 5).
constexpr int ElementCount = 6;
using TElements = std::array<TCalElement, ElementCount>;

enum TCalendarStyle : qint32 {
    csClassic = 0, // day numbers in seven columns under weekday names
    csBlock = 1,   // framed cells with day numbers and holiday names
    csLine = 2,    // all days in one row, holidays listed below
};

// Sum of the elements' heights; 10000 for a current project.
constexpr qint32 FullElementSpace = 10000;

// Index of the first element of the given kind, or -1 (always -1 for teNone).
int IndexOfType(const TElements &elements, TElType type);

// Default name (translation key and German text) and default height of each kind.
struct TElementDefault {
    TElType type;
    const char16_t *nameKey;
    const char16_t *germanName;
    qint32 space;
};
const std::array<TElementDefault, ElementCount> &DefaultElementTable();

// The name an element shows: a name that is still its type's German default reads in the
// active language; a name of the user's stays as it is. The project keeps the stored name.
QString ShownElementName(const TCalElement &element);
// The name to keep for an element: its type's default in the active language is kept as
// the German default, so that the project shows it in whatever language it is opened in.
QString StoredElementName(TElType type, const QString &name);
