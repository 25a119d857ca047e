#include "widgets/startmonthedit.h"

#include "i18n/babylon.h"
#include "widgets/named.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TStartMonthEdit::TStartMonthEdit(QWidget *parent)
    : QWidget(parent), m_month(named(new QComboBox, u"CBStartMonth"_s)),
      m_year(named(new QSpinBox, u"SEStartYear"_s))
{
    m_month->setProperty("tag", 1); // month names, not texts of the language file
    showMonthNames();
    // The years whose holidays the rules can compute.
    m_year->setRange(1583, 9999);
    m_year->setGroupSeparatorShown(false);
    setFocusProxy(m_month);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_month, 1);
    layout->addWidget(m_year);
    SetMonth(QDate::currentDate());
}

QDate TStartMonthEdit::Month() const
{
    return QDate(m_year->value(), m_month->currentIndex() + 1, 1);
}

void TStartMonthEdit::SetMonth(const QDate &month)
{
    if (!month.isValid())
        return;
    m_month->setCurrentIndex(month.month() - 1);
    m_year->setValue(month.year());
}

QWidget *TStartMonthEdit::FirstField() const
{
    return m_month;
}

void TStartMonthEdit::showMonthNames()
{
    const int current = m_month->currentIndex();
    const QLocale names = LanguageLocale();
    m_month->clear();
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(names.standaloneMonthName(month, QLocale::LongFormat));
    m_month->setCurrentIndex(std::max(0, current));
}

void TStartMonthEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showMonthNames();
    QWidget::changeEvent(event);
}
