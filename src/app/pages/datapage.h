#pragma once

#include "app/pages/pagecontext.h"
#include "project/calfont.h"

#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TCalendarDocument;
class TIndexDisplay;

// The period page: start month, end of the calendar, first weekday, and the front page
// with its title, text, fonts and preview. Every change goes to the document; the
// controls and the preview show what the document holds.
class TDataPage : public QWidget {
    Q_OBJECT
public:
    explicit TDataPage(const TPageContext &context, QWidget *parent = nullptr);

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

    // Shows the texts that the page sets itself again, in the language now active.
    void Retranslate() { showValues(); }

signals:
    // "Deckblatt drucken..." was clicked.
    void printFrontPageRequested();

protected:
    // Shows the selected start month in the middle of the calendar.
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showValues();
    void showSummary();
    void showCalendarLanguage();
    void ensureCalendar();
    void showCalendarValues();
    // The end buttons and the end each one stands for.
    std::array<std::pair<QRadioButton *, TPeriodEnd>, 3> periodEnds() const;
    std::optional<TFont> editFont(const TFontRef &stored);

    TPageContext m_context;
    TCalendarDocument *m_document;
    QCalendarWidget *m_calendar = nullptr; // made when the page is first shown
    QGroupBox *m_startBox;
    QRadioButton *m_endDecember, *m_endAfterMotives, *m_endOneYear;
    QRadioButton *m_mondayFirst, *m_sundayFirst;
    QLineEdit *m_indexTitle;
    QPlainTextEdit *m_indexText;
    TIndexDisplay *m_preview;
    QLabel *m_summary; // the pages in one line
};
