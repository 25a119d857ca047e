#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QSpinBox;

// The first month of a calendar: the month from a list of its names (in the program's
// language), the year in a spin box.
class TStartMonthEdit : public QWidget {
public:
    explicit TStartMonthEdit(QWidget *parent = nullptr);

    // The first day of the month shown.
    QDate Month() const;
    void SetMonth(const QDate &month);

    // The month list, for a label's buddy.
    QWidget *FirstField() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showMonthNames();

    QComboBox *m_month;
    QSpinBox *m_year;
};
