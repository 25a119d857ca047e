#pragma once

#include "calendar/calendarsetup.h"

#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TAlbum;
class TIndexDisplay;
class TProgramPrinter;

// The period page: start month, end of the calendar, first weekday, and the front page
// with its title, text and preview.
class TDataPage : public QWidget {
    Q_OBJECT
public:
    TDataPage(TProgramPrinter *printer, QWidget *parent = nullptr);

    // The controls show the project's values (cleared without a project).
    void ShowProject(const TAlbum *album);
    // Where the calendar ends; a choice of the window, not stored in the project.
    TPeriodEnd PeriodEnd() const;
    // The caption of "after N pages" with the number of motives.
    void SetMotiveCount(int motives);

    TIndexDisplay *IndexDisplay() const { return m_preview; }

private:
    QCalendarWidget *m_calendar;
    QRadioButton *m_endDecember, *m_endAfterMotives, *m_endOneYear;
    QRadioButton *m_mondayFirst, *m_sundayFirst;
    QLineEdit *m_indexTitle;
    QPlainTextEdit *m_indexText;
    TIndexDisplay *m_preview;
};
