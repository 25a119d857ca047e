/*
 * Lays out a fixed-size dialog by hand, one text line in a titled box above the buttons, and gives
 * that line the focus whenever the dialog is shown.
 */
#include "dialogs/adtextform.h"

#include "widgets/dialogbuttons.h"
#include "widgets/formtranslator.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormAdText::TFormAdText(QWidget *parent) : QDialog(parent), m_edit(new QLineEdit)
{
    setObjectName(u"FormAdText"_s);
    setProperty("helpContext", 900);
    setWindowTitle(u"Werbetext"_s);
    m_edit->setObjectName(u"EAdText"_s);
    m_edit->setMinimumWidth(265);
    auto *group = new QGroupBox(u"Werbetext"_s);
    group->setObjectName(u"GroupBox1"_s);
    (new QVBoxLayout(group))->addWidget(m_edit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(OkCancelButtons(this));
    // Taken once the layout is filled, since the hint comes from its contents; 297 by 114 is the
    // minimum in each direction.
    setFixedSize(sizeHint().expandedTo(QSize(297, 114)));
    TranslateForm(this, true);
}

void TFormAdText::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
}
