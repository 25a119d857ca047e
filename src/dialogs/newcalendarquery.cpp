/*
 * Builds a small modal dialog for a calendar's name and first month, runs it through the given
 * TUserDialogs and copies the input back when it was accepted. The dialog lives on the stack and
 * owns its fields through the layout, so they can still be read after it has closed and nothing
 * needs deleting. On any other result `values` stays untouched.
 */
#include "dialogs/newcalendarquery.h"

#include "i18n/babylon.h"
#include "widgets/named.h"
#include "widgets/startmonthedit.h"
#include "widgets/userdialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

bool QueryNewCalendar(TUserDialogs &dialogs, QWidget *parent, TNewCalendar &values)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"NewCalendarForm"_s);
    dialog.setProperty("helpContext", 900); // names a new calendar
    dialog.setWindowTitle(Translate(u"NewCalendar"_s, u"Neues Kalenderprojekt"_s));
    auto *name = named(new QLineEdit(values.name), u"EName"_s);
    name->setMaxLength(255);
    name->selectAll();
    // Room for about 40 characters: at an average width of 8 pixels that is 320 pixels.
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 40);
    auto *firstMonth = named(new TStartMonthEdit, u"StartMonth"_s);
    firstMonth->SetMonth(values.firstMonth);

    auto *nameLabel = new QLabel(Translate(u"NewCalName"_s, u"&Name des neuen Kalenders:"_s));
    nameLabel->setBuddy(name);
    auto *monthLabel = new QLabel(Translate(u"NewCalFirstMonth"_s, u"Erster &Monat:"_s));
    // The label's shortcut needs one field to jump to, so it gets the first field of the month
    // edit.
    monthLabel->setBuddy(firstMonth->FirstField());
    auto *fields = new QFormLayout;
    fields->addRow(nameLabel, name);
    fields->addRow(monthLabel, firstMonth);

    auto *buttons = new QDialogButtonBox;
    auto *ok = buttons->addButton(Translate(u"BtnOK"_s, u"&OK"_s), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    buttons->addButton(Translate(u"BtnCancel"_s, u"&Abbrechen"_s), QDialogButtonBox::RejectRole)
        ->setObjectName(u"BtnCancel"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Runs at each change of the name. Three blanks count as no name, because trimmed() leaves
    // nothing of them, and OK goes off.
    QObject::connect(name, &QLineEdit::textChanged, ok,
                     [ok](const QString &text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    // Set after the layout is complete, as the size hint is computed from its contents.
    dialog.setFixedSize(dialog.sizeHint());
    if (dialogs.Run(&dialog) != QDialog::Accepted)
        return false;
    values.name = name->text();
    values.firstMonth = firstMonth->Month();
    return true;
}
