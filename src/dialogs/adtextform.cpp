#include "dialogs/adtextform.h"

#include "widgets/formtranslator.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormAdText::TFormAdText(QWidget *parent) : QDialog(parent), m_edit(new QLineEdit)
{
    setObjectName(u"FormAdText"_s);
    setWindowTitle(u"Werbetext"_s);
    m_edit->setObjectName(u"EAdText"_s);
    m_edit->setMinimumWidth(265);
    auto *group = new QGroupBox(u"Werbetext"_s);
    group->setObjectName(u"GroupBox1"_s);
    (new QVBoxLayout(group))->addWidget(m_edit);

    auto *buttons = new QDialogButtonBox;
    auto *ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    auto *cancel = buttons->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"BtnCancel"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(297, 114)));
    TranslateForm(this, true);
}

void TFormAdText::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
}
