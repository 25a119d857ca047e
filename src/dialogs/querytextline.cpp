/*
 * Asks for one line of text in a dialog built afresh for each call. The caller's value supplies
 * the starting text and is written only after OK.
 */
#include "dialogs/querytextline.h"

#include "i18n/babylon.h"
#include "widgets/userdialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

bool QueryTextLine(TUserDialogs &dialogs, QWidget *parent, const QString &title,
                   const QString &prompt, QString &value)
{
    // The dialog lives on the stack; the widgets in its layout become its children and go with it
    // on return.
    QDialog dialog(parent);
    dialog.setObjectName(u"QueryTextLine"_s);
    dialog.setProperty("helpContext", 900); // names a new calendar
    dialog.setWindowTitle(title);
    auto *label = new QLabel(prompt);
    label->setWordWrap(true);
    auto *edit = new QLineEdit(value);
    edit->setObjectName(u"EValue"_s);
    // A longer starting text is cut to 255 characters here, and OK then returns the cut text.
    edit->setMaxLength(255);
    // Typing at once replaces the whole starting text.
    edit->selectAll();
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    auto *buttons = new QDialogButtonBox;
    auto *ok = buttons->addButton(Translate(u"BtnOK"_s, u"OK"_s), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    buttons->addButton(Translate(u"BtnCancel"_s, u"Abbrechen"_s), QDialogButtonBox::RejectRole)
        ->setObjectName(u"BtnCancel"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    // The size hint counts only what the layout already holds, so the size is fixed last.
    dialog.setFixedSize(dialog.sizeHint());
    if (dialogs.Run(&dialog) != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}
