#pragma once

#include <QStringList>

class QObject;
class TBabylon;

// Translates a window's texts through the engine: its caption and hint, then every
// component below it, by component name and text kind ("BtnOK_Text", "CBStyle_Item2",
// "LBDates_Column1"). Texts the language file lacks stay German. With the register flag
// the window is remembered, so that a later language switch translates it again.
//
// The dynamic property "tag" (an int, 0 when absent) keeps a label, list, combo box's
// items, tab page, tool button caption or action from being translated where its text is
// set by code.
void TranslateForm(TBabylon &babylon, QObject *control, bool registerForm);

// The same through the program's one engine; does nothing before it exists.
void TranslateForm(QObject *control, bool registerForm);

// The keys ("[Section]Component_Kind", without the language letter) of every text of a
// window that TranslateForm would translate and that is not empty.
QStringList TranslationKeys(QObject *control);

// The "tag" of a component (0 when it has none).
int ComponentTag(const QObject *component);
