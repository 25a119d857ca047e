#pragma once

#include "calendar/calendarsetup.h"

#include <functional>

class TCalendarDocument;
class TFontDlg;
class TProgramPrinter;
class TUserDialogs;

// What the pages use: the open calendar, the printer whose paper their previews show, the
// modal dialogs, the shared font dialog, and what preparing a page needs besides the
// project (effect masks, holidays, regional names).
struct TPageContext {
    TCalendarDocument *document = nullptr;
    TProgramPrinter *printer = nullptr;
    TUserDialogs *dialogs = nullptr;
    // The font dialog, made when first asked for.
    std::function<TFontDlg *()> fontDialog;
    TPageEnvironment environment;
};
