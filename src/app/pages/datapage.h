#pragma once

#include "app/pages/pagecontext.h"
#include "calendar/calendarsetup.h"

#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TAlbum;
class TIndexDisplay;

// The period page: start month, end of the calendar, first weekday, and the front page
// with its title, text, fonts and preview.
class TDataPage : public QWidget {
    Q_OBJECT
public:
    explicit TDataPage(const TPageContext &context, QWidget *parent = nullptr);

    // The controls show the project's values (cleared without a project); the page edits
    // that project from now on.
    void ShowProject(TAlbum *album);
    // The date of the start-month calendar: its month is the month of the first page.
    QDate StartDate() const;
    // Where the calendar ends; a choice of the window, not stored in the project.
    TPeriodEnd PeriodEnd() const;
    bool SundayFirst() const;
    // The number of calendar pages for the motives, the start date and the end chosen.
    int PageCount() const;
    // The caption of "after N pages" with the number of motives.
    void SetMotiveCount(int motives);
    // Shows the selected start month in the middle of the calendar.
    void CenterCalendar();
    // Gives the front-page preview the project's title, text, fonts, margins and the
    // motives of the calendar's pages.
    void UpdateFrontPage();

    // The handlers of the page's controls.
    void MonthCalendarClick(const QDate &date);
    void RBMondayFirstClick();
    void RBSundayFirstClick();
    void EIndexTitleChange(const QString &text);
    void MIndexTextChange();
    void BtnIndexTitleFontClick();
    void BtnIndexTextFontClick();

    TIndexDisplay *IndexDisplay() const { return m_preview; }

signals:
    // The project was changed through the page.
    void modified();
    // "Deckblatt drucken..." was clicked.
    void printFrontPageRequested();

private:
    void setModified();
    void setFirstWeekday(bool monday);
    void editFont(TFontRef &font);

    TPageContext m_context;
    TAlbum *m_album = nullptr;
    QCalendarWidget *m_calendar;
    QRadioButton *m_endDecember, *m_endAfterMotives, *m_endOneYear;
    QRadioButton *m_mondayFirst, *m_sundayFirst;
    QLineEdit *m_indexTitle;
    QPlainTextEdit *m_indexText;
    TIndexDisplay *m_preview;
};
