#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;

// One entry of the holidays list: its date and its description.
class TDateEntryForm : public QDialog {
    Q_OBJECT
public:
    explicit TDateEntryForm(QWidget *parent = nullptr);

    QDateEdit *DatePick() const { return m_date; }
    QLineEdit *EDescr() const { return m_descr; }

protected:
    // The description takes the focus when it already holds text (editing an entry).
    void showEvent(QShowEvent *event) override;

private:
    QDateEdit *m_date;
    QLineEdit *m_descr;
};
