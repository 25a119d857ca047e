#pragma once

#include "calendar/calendarsetup.h"
#include "dialogs/printform.h"

#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

class QWidget;
class TCalendarDocument;
class TPrintShopForm;
struct TPrintShopSettings;
class TProgramPrinter;
class TUserDialogs;
class TWaitForm;
struct TJobReport;
struct TPdfRequest;

// Printing the calendar, its front page and its PDF. Pages are drawn on a worker thread
// by the same code as the preview and the command-line export; the window's thread only
// shows the wait window and the page lines, so the window never looks hung, even at a
// printer's 1200 dpi.
class TPrintController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TCalendarDocument *document;
        TUserDialogs *dialogs;
        TProgramPrinter *printer;
        TPrintForm *printForm;
        TPrintShopForm *printShopForm;
        TWaitForm *waitForm;
        QWidget *window; // parent of the questions and file dialogs
        TPageEnvironment environment;
    };
    explicit TPrintController(const Parts &parts, QObject *parent = nullptr);

    // The print dialog, then the chosen pages (and the front page first when asked for).
    void printCalendar();
    // The print dialog, then a PDF file of the same pages.
    void saveCalendarAsPdf();
    // The print shop's choices, then a PDF for the print shop: bleed, crop marks, PDF/X.
    void saveForPrintShop();
    // What the user chose for print shops: whether the previews show the print shop's
    // sheet, and below how many dots per inch a picture is pointed out.
    void applyPrintShopSettings(const TPrintShopSettings &settings);
    // The page setup, then the front page alone.
    void printFrontPageWithSetup();
    // Chooses paper and orientation for printing and the previews.
    void setUpPrinter();

signals:
    // A page of a print job or PDF is about to be drawn: its number in the calendar.
    void printPageStarted(int page);
    // The line of the status bar's third panel (empty when the job ends).
    void statusText(const QString &text);
    // The printer's paper changed: the previews take its proportions.
    void paperChanged();

private:
    // The page setup; after OK the paper counts from now on. False when cancelled.
    bool runPageSetup();
    struct Range;
    std::optional<Range> askPrintRange(TPrintForm::Output output = TPrintForm::Output::Printer);
    void printFrontPage();
    // Runs `work` on another thread while the wait window shows the page lines and can
    // stop the job before its next page; the window stays responsive but takes no input.
    // The window says whether the pages are printed or written to a PDF.
    TJobReport runWithWaitWindow(
        TPrintForm::Output output, const QString &firstLine,
        const std::function<TJobReport(const std::function<bool(int index)> &beforePage)> &work);
    // Names what the pages leave out (motives past the period's end, when the whole calendar
    // goes out) and the pictures of motives `first` to `last` that will print blurred on a
    // page of `pageMm`, and asks whether to go on.
    bool confirmOutput(int first, int last, QSizeF pageMm, const QString &paperName);
    // Asks for the PDF's file name; empty when cancelled.
    QString askPdfFile();
    // Asks for the file, then writes the pages of `range` into it as `request` says.
    void writePdf(TPdfRequest request, const Range &range);
    // Tells the user that a job failed, and which pictures were missing from it.
    void reportJob(const TJobReport &report, const QString &failureText);

    Parts m_parts;
};
