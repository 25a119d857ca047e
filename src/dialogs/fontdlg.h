#pragma once

#include "project/calfont.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class TColorField;
class TUserDialogs;

// Chooses a font's typeface, colour, bold, italic and underline, with a sample. There is
// no size: the calendar page sizes its texts from the paper.
class TFontDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFontDlg(QWidget *parent = nullptr);

    // The font being edited: the caller copies its font in before Execute and takes it
    // back only when Execute returned true. Size and colour value kind are kept.
    TFont SelFont;

    // Shows the dialog with SelFont's state; true when closed with OK.
    bool Execute(TUserDialogs &dialogs);
    // Edits a shared font (made when there is none yet); true when it was changed.
    bool EditFont(TFontRef &font, TUserDialogs &dialogs);

    // The list of installed typefaces, filled on first use.
    QListWidget *FontList();
    TColorField *ColorField() const { return m_colorField; }

private:
    void showSelFont();
    void updateSample();
    void setStyle(void (QFont::*set)(bool), bool on);

    QListWidget *m_fonts;
    TColorField *m_colorField;
    QCheckBox *m_bold, *m_italic, *m_underline;
    QLabel *m_sample;
};
