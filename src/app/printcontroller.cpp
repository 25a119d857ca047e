/*
 * Turns the user's choices into a print job or PDF file. Printing and saving settle a zero-based
 * range of motives, ask about pictures and motives that would suffer, copy the project into a job
 * and hand it to runWithWaitWindow, whose worker draws while the calling thread runs a nested
 * event loop. The resulting report goes to reportJob for the messages. The one printer in m_parts
 * is shared state: its paper and orientation are changed before a job starts, and the paperChanged
 * signal follows so that listeners can catch up.
 */
#include "app/printcontroller.h"

#include "app/motiveswithoutpage.h"
#include "app/resolutionwarnings.h"
#include "calendar/calendarprint.h"
#include "common/folderpath.h"
#include "dialogs/printform.h"
#include "dialogs/printshopform.h"
#include "dialogs/waitform.h"
#include "document/calendardocument.h"
#include "document/pagepreparation.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "render/papersizes.h"
#include "render/sheetlayout.h"
#include "startup/printshopsettings.h"
#include "widgets/programprinter.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

// The standalone form is the one used when a month is named by itself, which in some languages
// differs from the form inside a full date.
QString monthName(const QDate &date)
{
    return LanguageLocale().standaloneMonthName(date.month(), QLocale::LongFormat);
}

QString printFailedText()
{
    return Translate(u"PrintFailed"_s, u"Der Drucker hat den Auftrag nicht angenommen. Bitte "
                                       u"prüfen Sie den Drucker und seine Einrichtung."_s);
}

// Ends the printer's job; one that failed on the way is aborted, so that no half-drawn
// page is printed.
TJobReport finishPrinterJob(TPagedDeviceSink &sink, QPrinter *printer, TJobReport report)
{
    // The error is checked before sink.finish(), because finishing would hand over the pages drawn
    // so far. The report is returned unchanged, so the first error is the one kept.
    if (!report.error.isEmpty()) {
        printer->abort();
        return report;
    }
    // finish() runs first, and the printer's state is read only after it succeeded. The text set
    // here merely marks the report as failed; for printer jobs the user sees the translated
    // failureText in reportJob instead.
    if (!sink.finish() || printer->printerState() == QPrinter::Error)
        report.error = u"the printer did not take the job"_s;
    return report;
}

} // namespace

// The pages the print dialog chose: motives `first` to `last`.
struct TPrintController::Range {
    // Both ends are zero-based and inclusive, so 0 to 11 is twelve pages. The defaults 0 and -1
    // describe an empty range.
    int first = 0;
    int last = -1;
};

// Parts is copied, but its pointers are not owned: what they point to must outlive this
// controller.
TPrintController::TPrintController(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts)
{
}

// Gives no range when no project is open, when it has no motives or when the dialog is cancelled;
// callers then simply stop. On acceptance it also changes the shared printer's orientation, for
// PDF output too.
std::optional<TPrintController::Range> TPrintController::askPrintRange(TPrintForm::Output output)
{
    TCalendarDocument &document = *m_parts.document;
    // Has to come before the checks and the month name below, so that they see what the user has
    // just typed.
    document.commitPendingEdits();
    if (!document.isOpen() || document.motiveCount() == 0)
        return std::nullopt;
    // A negative index, meaning no current motive, becomes 0, so the dialog offers the first
    // month. With a start in January and motive 2 current, it names March.
    const int selected = std::max(0, document.currentMotive());
    m_parts.printForm->Prepare(monthName(document.album().StartDate.date().addMonths(selected)),
                               output);
    if (m_parts.dialogs->Run(m_parts.printForm) != QDialog::Accepted)
        return std::nullopt;
    // What the dialog chose holds for every page of the job, the front page included.
    QPrinter *printer = m_parts.printer->Printer();
    printer->setPageOrientation(m_parts.printForm->Landscape() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
    m_parts.printer->PaperChanged();
    emit paperChanged();
    // The whole calendar is the default: 12 pages give 0 to 11. For a single month both ends
    // become the selected motive, for example 2 to 2.
    Range range{0, document.pageCount() - 1};
    if (m_parts.printForm->MonthOnly())
        range.first = range.last = selected;
    return range;
}

// Returns only when the work is over, so callers may let `work` capture their local variables by
// reference. Call it on the thread this object lives in, and never from the worker: the page
// callback blocks until that thread answers.
TJobReport TPrintController::runWithWaitWindow(
    TPrintForm::Output output, const QString &firstLine,
    const std::function<TJobReport(const std::function<bool(int index)> &beforePage)> &work)
{
    // The printer's paper is read here, so that no preview asks the printer while a
    // worker draws on it.
    m_parts.printer->Paper();
    TWaitForm *wait = m_parts.waitForm;
    wait->setWindowModality(Qt::ApplicationModal);
    const bool pdf = output == TPrintForm::Output::Pdf;
    wait->SetHeadline(pdf ? Translate(u"WaitWritingPdf"_s, u"Das PDF wird geschrieben."_s)
                          : Translate(u"WaitPrinting"_s, u"Ausdruck läuft."_s));
    wait->SetPageLine(firstLine);
    emit statusText(firstLine);
    wait->Start();

    // Asked by the worker before each page, answered on this thread: the page line is
    // shown, and a stop from the wait window ends the job before the next page.
    const auto beforePage = [this, wait, pdf](int index) {
        // The lambda below writes this through a reference. That needs no lock, since the blocking
        // call keeps the worker waiting until the lambda has returned.
        bool go = false;
        QMetaObject::invokeMethod(
            this,
            [this, wait, pdf, index, &go] {
                go = wait->Running();
                if (!go)
                    return;
                // FinishingDocument is a marker passed in place of a page index. It gets its own
                // line and no printPageStarted, as no page is being drawn. Real indexes count from
                // 0, so index 0 is shown and signalled as page 1.
                const bool finishing = index == FinishingDocument;
                const QString line =
                    finishing ? Translate(u"PrintShopFinishing"_s,
                                          u"Das PDF für die Druckerei wird fertiggestellt..."_s)
                    : pdf     ? Translate(u"WritingPage"_s, u"Schreibe Seite %d"_s)
                                .replace(u"%d"_s, QString::number(index + 1))
                          : Translate(u"Printing"_s, u"Drucke Blatt %d"_s)
                                .replace(u"%d"_s, QString::number(index + 1));
                emit statusText(line);
                wait->SetPageLine(line);
                if (!finishing)
                    emit printPageStarted(index + 1);
            },
            Qt::BlockingQueuedConnection);
        return go;
    };
    QFutureWatcher<TJobReport> watcher;
    QEventLoop loop;
    // Connected before the future is set, so that a very short job cannot finish unnoticed.
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work, beforePage] { return work(beforePage); }));
    // This nested loop delivers the worker's queued calls as well as the finished signal. Merely
    // waiting for the future here would deadlock: the worker would wait for an answer that this
    // thread never gives.
    if (!watcher.isFinished())
        loop.exec();
    const TJobReport report = watcher.result();
    emit statusText(QString());
    wait->hide();
    return report;
}

// The two messages are independent: a failed job with unreadable pictures shows both, and a report
// without either shows nothing.
void TPrintController::reportJob(const TJobReport &report, const QString &failureText)
{
    QWidget *window = m_parts.window;
    if (!report.error.isEmpty())
        m_parts.dialogs->Tell(window, QMessageBox::Critical,
                              Translate(u"ErrorCaption"_s, u"Fehler"_s), failureText);
    if (!report.missingPictures.isEmpty())
        m_parts.dialogs->Tell(window, QMessageBox::Warning, Translate(u"Info"_s, u"Hinweis"_s),
                              Translate(u"PicturesMissing"_s,
                                        u"Diese Bilder konnten nicht gelesen werden; ihre Seiten "
                                        u"wurden ohne Bild gedruckt:\n\n%s"_s)
                                  .replace(u"%s"_s, report.missingPictures.join(u'\n')));
}

bool TPrintController::confirmOutput(int first, int last, QSizeF pageMm, const QString &paperName)
{
    TCalendarDocument &document = *m_parts.document;
    // The whole calendar leaves out what lies past its end; one month is what was asked for.
    const bool wholeCalendar = first == 0 && last == document.pageCount() - 1;
    // Declining this question ends the check, so the question about blurred pictures is not asked
    // as well. In a calendar of 12 pages, 0 to 11 counts as whole and 3 to 3 does not; with a
    // single page, choosing one month also counts as whole.
    if (wholeCalendar && !ConfirmMotivesWithoutPage(*m_parts.dialogs, m_parts.window,
                                                    document.album().Images, document.pageCount()))
        return false;
    TProgramPrinter &output = *m_parts.printer;
    return ConfirmLowResolution(
        *m_parts.dialogs, m_parts.window,
        LowResolutionMotives(*m_parts.document, first, last, pageMm, output.MinimumDpi()),
        paperName);
}

void TPrintController::printCalendar()
{
    const std::optional<Range> range = askPrintRange();
    if (!range)
        return;
    QPrinter *device = m_parts.printer->Printer();
    // Read after askPrintRange, which has already given the printer the chosen orientation.
    TPaperInfo paper = ReadPaperSize(device);
    if (!confirmOutput(range->first, range->last, PageMillimetres(paper),
                       PaperSizeName(device->pageLayout().pageSize())))
        return;
    // The front page is a printer job of its own, with its own wait window, and is over before the
    // calendar's job begins.
    if (m_parts.printForm->PrintIndex())
        printFrontPage();

    QPrinter *printer = m_parts.printer->Printer();
    // Set after the front page, which gives the same printer a different document name.
    printer->setDocName(PrintJobTitle(m_parts.document->album().Name));
    const TCalendarJob job =
        MakeCalendarJob(*m_parts.document, range->first, range->last, m_parts.environment);
    const TJobReport report = runWithWaitWindow(
        TPrintForm::Output::Printer, QString(),
        [printer, &job](const std::function<bool(int)> &beforePage) {
            TPagedDeviceSink sink(printer);
            // The pages are drawn while the argument is evaluated, so finishPrinterJob sees the
            // complete report before it ends or aborts the job.
            return finishPrinterJob(sink, printer, PrintCalendarPages(sink, job, beforePage));
        });
    reportJob(report, printFailedText());
}

void TPrintController::printFrontPage()
{
    TCalendarDocument &document = *m_parts.document;
    if (!document.isOpen())
        return;
    QPrinter *printer = m_parts.printer->Printer();
    printer->setDocName(u"Kelvo Pictarium - Deckblatt"_s);
    // A copy of the project as it is now, for the worker.
    const TAlbum album = DeepCopy(document.album());
    const int pages = document.pageCount();
    const TJobReport report = runWithWaitWindow(
        TPrintForm::Output::Printer, Translate(u"PrintingFrontPage"_s, u"Drucke Deckblatt..."_s),
        [printer, &album, pages](const std::function<bool(int)> &) {
            // The page callback is ignored here: the first line stays in the wait window, and a
            // stop is not asked about during this single page.
            TPagedDeviceSink sink(printer);
            TJobReport result;
            if (!PrintFrontPage(sink, album, album.Images, pages))
                result.error = sink.error;
            return finishPrinterJob(sink, printer, result);
        });
    reportJob(report, printFailedText());
}

void TPrintController::printFrontPageWithSetup()
{
    // printFrontPage does not commit edits itself; on the other way to it, askPrintRange has
    // already done so.
    m_parts.document->commitPendingEdits();
    if (runPageSetup())
        printFrontPage();
}

void TPrintController::setUpPrinter()
{
    runPageSetup();
}

// Cancelling returns before the paper is announced. After OK, PaperChanged comes before the
// signal, so that listeners asking for the paper get the new one.
bool TPrintController::runPageSetup()
{
    QPageSetupDialog setup(m_parts.printer->Printer(), m_parts.window);
    setup.setProperty("helpContext", 400);
    if (m_parts.dialogs->Run(&setup) != QDialog::Accepted)
        return false;
    m_parts.printer->PaperChanged();
    emit paperChanged();
    return true;
}

QString TPrintController::askPdfFile()
{
    const TAlbum &album = m_parts.document->album();
    // A calendar without a name is offered as "Kalender.pdf".
    const QString name = album.Name.isEmpty() ? u"Kalender"_s : album.Name;
    const QString file = m_parts.dialogs->SaveFileName(
        m_parts.window, Translate(u"SavePdfTitle"_s, u"Kalender als PDF speichern"_s),
        IncludeBackslash(
            ExistingFolderOr(LastPdfDir, ExistingFolderOr(LastDir, GetMyDocumentsFolder()))) +
            name + u".pdf"_s,
        QtFileFilter(Translate(u"PdfFilter"_s, u"PDF-Dokumente|*.pdf"_s)), u"pdf"_s);
    // Declining to replace an existing file counts as cancelling: the result is empty and
    // LastPdfDir keeps its old value.
    if (file.isEmpty() || !ConfirmReplace(*m_parts.dialogs, m_parts.window, file))
        return {};
    LastPdfDir = IncludeBackslash(QFileInfo(file).absolutePath());
    return file;
}

void TPrintController::saveCalendarAsPdf()
{
    const std::optional<Range> range = askPrintRange(TPrintForm::Output::Pdf);
    if (!range)
        return;
    const QPageSize pageSize = m_parts.printer->Printer()->pageLayout().pageSize();
    if (!confirmOutput(range->first, range->last,
                       PaperMillimetres(pageSize, m_parts.printForm->Landscape()),
                       PaperSizeName(pageSize)))
        return;
    // The file name stays empty here because writePdf asks for it, after the questions about the
    // pages have been answered.
    writePdf(TPdfRequest{QString(),
                         QPageLayout(pageSize,
                                     m_parts.printForm->Landscape() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait,
                                     QMarginsF()),
                         300, PrintJobTitle(m_parts.document->album().Name),
                         m_parts.printForm->PrintIndex(), m_parts.document->pageCount()},
             *range);
}

// The request is taken by value so that the chosen file name can be filled in without touching the
// caller's.
void TPrintController::writePdf(TPdfRequest request, const Range &range)
{
    request.file = askPdfFile();
    if (request.file.isEmpty())
        return;
    const TCalendarJob job =
        MakeCalendarJob(*m_parts.document, range.first, range.last, m_parts.environment);
    const TJobReport report =
        runWithWaitWindow(TPrintForm::Output::Pdf, QString(),
                          [&request, &job](const std::function<bool(int)> &beforePage) {
                              return WriteCalendarPdf(request, job, beforePage);
                          });
    // The path replaces %s before the error is appended, so a %s within the error text would stay
    // as it is. The technical error follows in brackets on a line of its own.
    reportJob(report,
              Translate(u"CannotWriteFile"_s, u"Die Datei \"%s\" kann nicht geschrieben werden."_s)
                      .replace(u"%s"_s, QDir::toNativeSeparators(request.file)) +
                  u"\n("_s + report.error + u')');
}

namespace {

// What the user chose for a print shop, ready to use; none for a paper that cannot be read.
struct TPrintShopChoice {
    TPrintShopRequest request;
    QString paperName; // "A3", "300 × 300 mm"
};
// The paper is parsed from its stored text; if that fails there is no choice at all, and callers
// must test the result before using it.
std::optional<TPrintShopChoice> printShopChoice(const TPrintShopSettings &s)
{
    const std::optional<QPageSize> paper = ParsePaperSize(s.paper);
    if (!paper)
        return std::nullopt;
    return TPrintShopChoice{TPrintShopRequest{TSheetFormat{PaperMillimetres(*paper, s.landscape),
                                                           s.bleed, s.cropMarks, s.binding},
                                              s.pdfx, s.cmykProfile},
                            PaperSizeName(*paper)};
}

} // namespace

void TPrintController::applyPrintShopSettings(const TPrintShopSettings &settings)
{
    TProgramPrinter &output = *m_parts.printer;
    // confirmOutput reads this limit back from the printer object, so it must be set before the
    // pages are checked.
    output.SetMinimumDpi(settings.minimumDpi);
    const std::optional<TPrintShopChoice> shop = printShopChoice(settings);
    // The test for `shop` has to precede its use. If any condition fails, the sheet is cleared, so
    // that one set earlier does not linger in the previews.
    if (settings.showSheet && shop && SheetFormatProblem(shop->request.sheet).isEmpty())
        output.SetPrintShopSheet(shop->request.sheet, shop->paperName);
    else
        output.SetPrintShopSheet(std::nullopt, QString());
    emit paperChanged();
}

void TPrintController::saveForPrintShop()
{
    TCalendarDocument &document = *m_parts.document;
    document.commitPendingEdits();
    if (!document.isOpen() || document.motiveCount() == 0)
        return;
    const int selected = std::max(0, document.currentMotive());
    TPrintShopForm *form = m_parts.printShopForm;
    // Prepared once, outside the loop, so that a rejected choice is not overwritten with the
    // stored settings when the dialog comes back.
    form->Prepare(LoadPrintShopSettings(),
                  monthName(document.album().StartDate.date().addMonths(selected)));
    // The dialog comes again until its choices can be made or it is cancelled. Its papers
    // are all ones that can be read.
    TPrintShopSettings chosen;
    std::optional<TPrintShopChoice> shop;
    for (;;) {
        if (m_parts.dialogs->Run(form) != QDialog::Accepted)
            return;
        chosen = form->Settings();
        shop = printShopChoice(chosen);
        if (!shop)
            return;
        const QString problem = PrintShopProblem(shop->request);
        if (problem.isEmpty())
            break;
        m_parts.dialogs->Tell(m_parts.window, QMessageBox::Critical,
                              Translate(u"ErrorCaption"_s, u"Fehler"_s), problem);
    }
    // Saved and applied before the remaining questions: the choices are kept even if the user then
    // declines the warnings or cancels the file dialog. They are applied even when saving fails.
    TellIfSettingsNotSaved(*m_parts.dialogs, m_parts.window, SavePrintShopSettings(chosen));
    applyPrintShopSettings(chosen);

    Range range{0, document.pageCount() - 1};
    if (form->MonthOnly())
        range.first = range.last = selected;
    if (!confirmOutput(range.first, range.last, LayoutSheet(shop->request.sheet, 300).page.size(),
                       shop->paperName))
        return;
    // The page layout is left at its default, since the sheet is described by the print shop
    // request passed last. Unlike askPrintRange, this path leaves the printer's own orientation
    // alone.
    writePdf(TPdfRequest{QString(), QPageLayout(), 300, PrintJobTitle(document.album().Name),
                         chosen.frontPage, document.pageCount(), shop->request},
             range);
}
