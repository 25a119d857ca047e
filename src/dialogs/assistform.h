#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TStartMonthEdit;

// The start assistant: a new project (its name asked on a second page), an existing one,
// or straight to the program. It only collects the choice; the main window acts on it.
class TAssistForm : public QDialog {
    Q_OBJECT
public:
    enum class Choice { NewProject, OpenProject, Program };

    explicit TAssistForm(QWidget *parent = nullptr);

    // Starts on the first page; the tick box shows the inverse of the setting, a new
    // calendar proposes `firstMonth`.
    void Prepare(bool showAtStart, const QDate &firstMonth);
    // Chooses the option as a click would (the main window preselects "open").
    void SetChoice(Choice choice);
    Choice Chosen() const;
    QString ProjectName() const;
    QDate FirstMonth() const;
    bool DontShowNextTime() const;

    // Button handlers, public for the keyboard and for tests.
    void BtnNextClick();
    void BtnBackClick();

private:
    void choiceChanged();
    void nameChanged();
    void setDefaultButton(QPushButton *button);

    QStackedWidget *m_pages;
    QWidget *m_tabMain;
    QWidget *m_tabOpt1;
    QRadioButton *m_rb1, *m_rb2, *m_rb3;
    QCheckBox *m_dontShow;
    QLineEdit *m_name;
    TStartMonthEdit *m_firstMonth;
    QPushButton *m_back, *m_next, *m_finish, *m_cancel;
};
