#pragma once

class TFontDlg;
class TProgramPrinter;
class TThumbListView;
class TUserDialogs;

// What the design and period pages use besides the project: the printer whose paper their
// previews show, the modal dialogs, the shared font dialog, and the motive grid (which
// page to show, its titles and descriptions, the front page's thumbnails).
struct TPageContext {
    TProgramPrinter *printer = nullptr;
    TUserDialogs *dialogs = nullptr;
    TFontDlg *fontDialog = nullptr;
    TThumbListView *motives = nullptr;
};
