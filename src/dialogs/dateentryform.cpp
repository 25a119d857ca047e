/*
 * Builds a small modal-style form with a date and a description field, which the caller fills and
 * reads through the widgets themselves, and picks the focus each time it is shown.
 */
#include "dialogs/dateentryform.h"

#include "common/regionalformat.h"
#include "widgets/dialogbuttons.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TDateEntryForm::TDateEntryForm(QWidget *parent)
    : QDialog(parent), m_date(named(new QDateEdit, u"DatePick"_s)),
      m_descr(named(new QLineEdit, u"EDescr"_s))
{
    setObjectName(u"DateEntryForm"_s);
    setProperty("helpContext", 800);
    setWindowTitle(u"Eigener Termin"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(RegionalFormat::shortDateFormat(RegionalFormat::startupLocale()));
    m_descr->setMaxLength(255);
    m_descr->setMinimumWidth(220);

    auto *layout = new QFormLayout(this);
    auto *dateLabel = named(new QLabel(u"&Datum:"_s), u"LDate"_s);
    auto *descrLabel = named(new QLabel(u"&Beschreibung:"_s), u"LDescr"_s);
    // addRow given a ready label widget sets no buddy itself, and without one Alt+D and Alt+B
    // would not reach the fields.
    dateLabel->setBuddy(m_date);
    descrLabel->setBuddy(m_descr);
    layout->addRow(dateLabel, m_date);
    layout->addRow(descrLabel, m_descr);
    layout->addRow(OkCancelButtons(this));
    // The dialog follows its size hint, so longer translated labels still fit, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TranslateForm(this, true);
}

void TDateEntryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (m_descr->text().isEmpty() ? static_cast<QWidget *>(m_date) : m_descr)->setFocus();
}
