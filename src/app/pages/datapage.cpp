/*
 * Lets the user set the calendar's period, first weekday and front page, and shows these values as
 * the document holds them. Input goes through small handlers straight into the document's setters;
 * when the document reports a change, showValues() refills the fields with their signals held
 * back, so that showing a value does not write it again. The month calendar exists only from the
 * first show on, so code that can run earlier checks for null. The preview points into the album's
 * data, which is why UpdateFrontPage() follows every reported change.
 */
#include "app/pages/datapage.h"

#include "calendar/period.h"
#include "dialogs/fontdlg.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "widgets/indexdisplay.h"
#include "widgets/named.h"

#include <QCalendarWidget>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDataPage::TDataPage(const TPageContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_document(context.document),
      m_endDecember(named(new QRadioButton(u"Im De&zember des gewählten Jahres"_s), u"RBEndDec"_s)),
      m_endAfterMotives(named(new QRadioButton(u"&Nach %d Seiten"_s), u"RBEndN"_s)),
      m_endOneYear(named(new QRadioButton(u"Nach 1 &Jahr ab Starttag (benötigt evtl. 13 Motive)"_s),
                         u"RBEndExact"_s)),
      m_mondayFirst(named(new QRadioButton(u"&Montag"_s), u"RBMondayFirst"_s)),
      m_sundayFirst(named(new QRadioButton(u"S&onntag"_s), u"RBSundayFirst"_s)),
      m_indexTitle(named(new QLineEdit, u"EIndexTitle"_s)),
      m_indexText(named(new QPlainTextEdit, u"MIndexText"_s)), m_preview(new TIndexDisplay),
      m_summary(named(new QLabel, u"LPeriodSummary"_s))
{
    setObjectName(u"TabData"_s);
    m_preview->setObjectName(u"IndexDisplay"_s);
    m_preview->SetPrinter(context.printer);
    // The preview asks for a path when it needs one, so the callback reads the document's present
    // motives and not a list copied here.
    m_preview->PathOfMotive = [this](int k) {
        return QDir::fromNativeSeparators(m_document->motivePath(k));
    };
    m_endAfterMotives->setProperty("tag", 1); // its caption is set with the motive count
    m_endDecember->setChecked(true);
    m_mondayFirst->setChecked(true);

    m_startBox = named(new QGroupBox(u"St&artmonat"_s), u"GBStartMonth"_s);
    // The layout stays empty until ensureCalendar() reaches it through m_startBox->layout() and
    // adds the calendar.
    new QHBoxLayout(m_startBox);

    auto *endBox = named(new QGroupBox(u"Ende"_s), u"GBEnd"_s);
    auto *endLayout = new QVBoxLayout(endBox);
    endLayout->addWidget(m_endDecember);
    endLayout->addWidget(m_endAfterMotives);
    endLayout->addWidget(m_endOneYear);
    endLayout->addStretch(1);

    // Radio buttons with the same parent exclude each other. A box of its own keeps the weekday
    // choice independent of the choice of the end.
    auto *weekBox = named(new QGroupBox(u"Erster Wochentag"_s), u"GBFirstWeekday"_s);
    auto *weekLayout = new QVBoxLayout(weekBox);
    weekLayout->addWidget(m_mondayFirst);
    weekLayout->addWidget(m_sundayFirst);
    weekLayout->addStretch(1);

    auto *options = new QVBoxLayout;
    options->addWidget(endBox);
    options->addWidget(weekBox);
    auto *top = new QHBoxLayout;
    top->addWidget(m_startBox);
    top->addLayout(options, 1);

    auto *frontBox = named(new QGroupBox(u"Deckblatt"_s), u"GBFrontPage"_s);
    auto *fields = new QGridLayout;
    fields->addWidget(buddyLabel(u"&Titel:"_s, u"LIndexTitle"_s, m_indexTitle), 0, 0);
    fields->addWidget(m_indexTitle, 0, 1);
    auto *titleFont = named(new QToolButton, u"BtnIndexTitleFont"_s);
    connect(titleFont, &QToolButton::clicked, this, &TDataPage::BtnIndexTitleFontClick);
    titleFont->setText(u"F"_s);
    titleFont->setToolTip(u"Schriftart..."_s);
    fields->addWidget(titleFont, 0, 2);
    fields->addWidget(m_indexText, 1, 0, 1, 2);
    m_indexText->setTabChangesFocus(true); // Tab moves on, as in every other field
    auto *textFont = named(new QToolButton, u"BtnIndexTextFont"_s);
    connect(textFont, &QToolButton::clicked, this, &TDataPage::BtnIndexTextFontClick);
    textFont->setText(u"F"_s);
    textFont->setToolTip(u"Schriftart..."_s);
    fields->addWidget(textFont, 1, 2, Qt::AlignTop);
    auto *hint = named(new QLabel(u"Hinweis:"_s), u"LHint"_s);
    QFont hintFont = hint->font();
    hintFont.setBold(true);
    hint->setFont(hintFont);
    auto *hintText =
        named(new QLabel(u"Für die Ränder werden die gleichen Einstellungen verwendet, "
                         u"wie in der Gestaltung der Kalenderseiten angegeben."_s),
              u"LHintText"_s);
    hintText->setWordWrap(true);
    fields->addWidget(hint, 2, 0, 1, 3);
    fields->addWidget(hintText, 3, 0, 1, 3);
    auto *printFrontPage =
        named(new QPushButton(u"Deckblatt dr&ucken..."_s), u"BtnPrintFrontpage"_s);
    connect(printFrontPage, &QPushButton::clicked, this, &TDataPage::printFrontPageRequested);
    fields->addWidget(printFrontPage, 4, 0, 1, 3, Qt::AlignLeft);
    auto *frontLayout = new QHBoxLayout(frontBox);
    frontLayout->addLayout(fields, 1);
    m_preview->setMinimumSize(225, 209);
    frontLayout->addWidget(m_preview, 1);

    QFont bold = m_summary->font();
    bold.setBold(true);
    m_summary->setFont(bold);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_summary);
    layout->addWidget(frontBox, 1);

    // The signal is clicked, which setChecked() does not emit, so showValues() can check these
    // buttons without setting the period end again. `end = end` copies the value into the lambda,
    // because the array from periodEnds() is gone after the loop.
    for (const auto &[button, end] : periodEnds())
        connect(button, &QRadioButton::clicked, this,
                [this, end = end] { m_document->setPeriodEnd(end); });
    connect(m_mondayFirst, &QRadioButton::clicked, this, &TDataPage::RBMondayFirstClick);
    connect(m_sundayFirst, &QRadioButton::clicked, this, &TDataPage::RBSundayFirstClick);
    connect(m_indexTitle, &QLineEdit::textChanged, this, &TDataPage::EIndexTitleChange);
    connect(m_indexText, &QPlainTextEdit::textChanged, this, &TDataPage::MIndexTextChange);
    // The four named aspects can alter what the fields show, so they refill the whole page;
    // showValues() renews the preview itself.
    connect(m_document, &TCalendarDocument::changed, this, [this](TDocAspect aspect) {
        switch (aspect) {
        case TDocAspect::Project:
        case TDocAspect::Period:
        case TDocAspect::FrontPage:
        case TDocAspect::Motives:
            showValues();
            break;
        default:
            // The project's values were set anew: the preview points to the new ones.
            UpdateFrontPage();
            break;
        }
    });
    // Takes over what the document already holds, since no signal comes for changes made before
    // the connection.
    showValues();
}

// The one table that pairs buttons with period ends. It is read in both directions: the
// constructor connects from it, and showValues() finds the button to check. A further end needs an
// entry here and a larger array size.
std::array<std::pair<QRadioButton *, TPeriodEnd>, 3> TDataPage::periodEnds() const
{
    return {{{m_endDecember, TPeriodEnd::December},
             {m_endAfterMotives, TPeriodEnd::AfterMotives},
             {m_endOneYear, TPeriodEnd::OneYear}}};
}

// The month calendar is made when the page is first shown: its navigation icons come from
// the icon theme, whose lookups cost the program's start a sixth of its time.
void TDataPage::ensureCalendar()
{
    if (m_calendar)
        return;
    m_calendar = named(new QCalendarWidget, u"MonthCalendar"_s);
    // Today is not marked: the calendar shows the start of the period.
    QTextCharFormat plain;
    m_calendar->setDateTextFormat(QDate::currentDate(), plain);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    showCalendarLanguage();
    // Filled before the connections below are made, so the first selection does not count as the
    // user's choice of a start date.
    showCalendarValues();
    m_startBox->layout()->addWidget(m_calendar);
    m_startBox->layout()->setAlignment(m_calendar, Qt::AlignHCenter);
    // Made after the page's other fields, it would come last in the Tab order; it stands
    // first on the page.
    QList<QWidget *> order{m_calendar};
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page. Only the page's own Tab stops are collected, in their present order; the calendar's
    // inner widgets are left out because the calendar stands for them.
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w != m_calendar && !m_calendar->isAncestorOf(w) &&
            (w->focusPolicy() & Qt::TabFocus))
            order << w;
    }
    // Links neighbours pair by pair: for calendar, A, B the calls are (calendar, A) and (A, B).
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));

    // Both signals are needed beside selectionChanged, which stays silent when the user clicks or
    // confirms the date that is already selected.
    connect(m_calendar, &QCalendarWidget::clicked, this, &TDataPage::MonthCalendarClick);
    connect(m_calendar, &QCalendarWidget::activated, this, &TDataPage::MonthCalendarClick);
    // The keys move the selection (the arrows by a day or a week, Page Up and Page Down by
    // a month): the period starts where it is, as after a click.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        // A date the document already has is not set a second time.
        if (m_calendar->selectedDate() != m_document->album().StartDate.date())
            m_document->setStartDate(m_calendar->selectedDate());
    });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Paging to another month picks the same day there, as a month calendar does.
        const QDate selected = m_calendar->selectedDate();
        // The day is cut to the month's length: from 31 January 2024, paging to February gives
        // min(31, 29), so 29 February. Paging on to March then gives 29 March, as the day comes
        // from the current selection.
        const QDate paged(year, month,
                          std::min(selected.day(), QDate(year, month, 1).daysInMonth()));
        // When the page turned to the month of the selection itself, `paged` equals `selected` and
        // the start date stays as it is.
        if (paged.isValid() && paged != selected) {
            m_calendar->setSelectedDate(paged);
            m_document->setStartDate(paged);
        }
    });
}

void TDataPage::changeEvent(QEvent *event)
{
    // Before the first show there is no calendar to adapt; ensureCalendar() applies the language
    // when it makes one.
    if (event->type() == QEvent::LanguageChange && m_calendar)
        showCalendarLanguage();
    QWidget::changeEvent(event);
}

// Month and weekday names in the program's language, not the desktop's. The calendar keeps
// to its size, with room for the widest day name: at its bare size hint the first column
// showed "…" instead of "Mo.".
void TDataPage::showCalendarLanguage()
{
    m_calendar->setLocale(LanguageLocale());
    // Lifts the size fixed by an earlier call, since this runs again at each change of language
    // and the new names may need another width.
    m_calendar->setMinimumSize(0, 0);
    m_calendar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QFont bold = m_calendar->font(); // the weekday header's
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int day = 1; day <= 7; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      m_calendar->locale().dayName(day, QLocale::ShortFormat)));
    // The width of one widest name is added for the calendar as a whole: a hint of 200 x 150 with
    // a widest name of 24 gives 224 x 150.
    m_calendar->setFixedSize(m_calendar->sizeHint() + QSize(widest, 0));
}

void TDataPage::showCalendarValues()
{
    if (!m_calendar)
        return;
    // Without the blocker, selecting the date would emit selectionChanged or currentPageChanged,
    // and their handlers would write to the document. With no project open, the calendar shows
    // today and weeks starting on Monday.
    const QSignalBlocker blocker(m_calendar);
    const TAlbum &album = m_document->album();
    m_calendar->setSelectedDate(m_document->isOpen() ? album.StartDate.date()
                                                     : QDate::currentDate());
    m_calendar->setFirstDayOfWeek(!m_document->isOpen() || album.Weekday1Monday ? Qt::Monday
                                                                                : Qt::Sunday);
}

void TDataPage::showEvent(QShowEvent *event)
{
    // Has to come first, as showSelectedDate() below uses m_calendar unchecked. If that call turns
    // the page, the paging handler finds the same date and sets nothing.
    ensureCalendar();
    QWidget::showEvent(event);
    m_calendar->showSelectedDate();
    UpdateFrontPage();
}

void TDataPage::UpdateFrontPage()
{
    TFrontPage &page = m_preview->Page();
    // Every change of the document renews what the page points to.
    m_preview->SetImageThumbs(m_document->motiveList());
    const TAlbum &album = m_document->album();
    // The values are positional: top, left, right, bottom.
    page.Borders =
        TPageMargins{album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom};
    page.ImageCount = m_document->isOpen() ? m_document->pageCount() : 0;
    page.Title = album.IndexTitle;
    // The fonts and the text are plain pointers into the album, which keeps ownership. Once the
    // document replaces one of them, this method has to run before the preview paints again.
    page.TitleFont = album.IndexTitleFont.get();
    page.Text = &album.IndexText;
    page.TextFont = album.IndexTextFont.get();
    m_preview->update();
}

void TDataPage::MonthCalendarClick(const QDate &date)
{
    m_document->setStartDate(date);
}

void TDataPage::RBMondayFirstClick()
{
    m_document->setWeekday1Monday(true);
}

void TDataPage::RBSundayFirstClick()
{
    m_document->setWeekday1Monday(false);
}

void TDataPage::EIndexTitleChange(const QString &text)
{
    // Runs at each keystroke. When the change comes back through showValues(), the field already
    // holds this text and is left alone.
    m_document->setFrontPageTitle(text);
}

void TDataPage::MIndexTextChange()
{
    const QStringList lines = m_indexText->toPlainText().split(u'\n');
    // Splitting an empty text gives one empty line, which is stored as no lines at all, so that
    // showSummary() does not count a front page. "A\nB" gives two lines, and a lone line break
    // gives two empty ones, which are kept.
    m_document->setFrontPageText(lines == QStringList{QString()} ? QStringList() : lines);
}

// The dialog edits a copy: the document takes the result as one undoable step.
std::optional<TFont> TDataPage::editFont(const TFontRef &stored)
{
    // Copies the font itself, not just the reference, so the dialog cannot alter the document's
    // font in place. A stored font may be null; a result that is still null counts like a
    // cancelled dialog.
    TFontRef font = stored ? std::make_shared<TFont>(*stored) : nullptr;
    if (!m_context.fontDialog()->EditFont(font, *m_context.dialogs) || !font)
        return std::nullopt;
    return *font;
}

void TDataPage::BtnIndexTitleFontClick()
{
    if (!m_document->isOpen())
        return;
    // A cancelled dialog yields no value, and the document is not touched.
    if (const auto font = editFont(m_document->album().IndexTitleFont))
        m_document->setFrontPageTitleFont(*font);
}

void TDataPage::BtnIndexTextFontClick()
{
    if (!m_document->isOpen())
        return;
    if (const auto font = editFont(m_document->album().IndexTextFont))
        m_document->setFrontPageTextFont(*font);
}

// The pages the calendar has, in one line, and the motives that have none.
void TDataPage::showSummary()
{
    if (!m_document->isOpen()) {
        m_summary->clear();
        return;
    }
    const TAlbum &album = m_document->album();
    const int pages = m_document->pageCount();
    // A title of blanks alone makes no front page, but any line of text does, even an empty one.
    const bool frontPage = !album.IndexTitle.trimmed().isEmpty() || !album.IndexText.isEmpty();
    // The fourth value is motives minus pages: 14 motives on 12 pages give 2 without a page, while
    // 10 motives give -2, which is passed on as it is.
    m_summary->setText(PeriodSummary(pages, album.StartDate.date(), frontPage,
                                     m_document->motiveCount() - pages, LanguageLocale()));
}

void TDataPage::showValues()
{
    // Setting a text emits textChanged even when the program does it. The blockers last until the
    // method returns, by the early return too, so neither filling nor clearing the fields reaches
    // the document.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_indexTitle), QSignalBlocker(m_indexText),
                                       QSignalBlocker(m_mondayFirst),
                                       QSignalBlocker(m_sundayFirst)};
    showCalendarValues();
    // Done before the check for an open project, so the %d never stays visible: 12 motives give
    // "Nach 12 Seiten".
    m_endAfterMotives->setText(Translate(u"CalEndAfter"_s, u"&Nach %d Seiten (Anzahl der Motive)"_s)
                                   .replace(u"%d"_s, QString::number(m_document->motiveCount())));
    showSummary();
    if (!m_document->isOpen()) {
        m_indexTitle->clear();
        m_indexText->clear();
        UpdateFrontPage();
        return;
    }
    const TAlbum &album = m_document->album();
    (album.Weekday1Monday ? m_mondayFirst : m_sundayFirst)->setChecked(true);
    // Qt refuses to uncheck the checked button of an exclusive set directly; checking the matching
    // one clears it, so the order of the table does not matter.
    for (const auto &[button, end] : periodEnds())
        button->setChecked(end == album.PeriodEnd);
    // Only a text that differs is set again: typing keeps its cursor.
    if (m_indexTitle->text() != album.IndexTitle)
        m_indexTitle->setText(album.IndexTitle);
    // The reverse of the split in MIndexTextChange(); an empty list gives an empty text.
    const QString text = album.IndexText.join(u'\n');
    if (m_indexText->toPlainText() != text)
        m_indexText->setPlainText(text);
    UpdateFrontPage();
}
