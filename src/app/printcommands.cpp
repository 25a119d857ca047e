// Printing the calendar, its front page and its PDF from the main window. Pages are drawn
// on a worker thread by the same code as the preview and the command-line export; the
// window's thread only shows the wait window and the page lines, so the window never
// looks hung, even at a printer's 1200 dpi.
#include "app/mainform.h"
#include "app/pages/datapage.h"
#include "app/pages/designpage.h"
#include "app/pages/motivespage.h"
#include "calendar/calendarprint.h"
#include "common/regionalformat.h"
#include "dialogs/printform.h"
#include "dialogs/waitform.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "thumbs/thumb.h"
#include "widgets/programprinter.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

QString monthName(const QDate &date)
{
    return RegionalFormat::startupLocale().standaloneMonthName(date.month(), QLocale::LongFormat);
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
    if (!report.error.isEmpty()) {
        printer->abort();
        return report;
    }
    if (!sink.finish() || printer->printerState() == QPrinter::Error)
        report.error = u"the printer did not take the job"_s;
    return report;
}

} // namespace

// The pages the print dialog chose: motives `first` to `last` of a calendar starting in
// the month of `start`; `selected` is the marked motive (or the first).
struct TPrintRange {
    QDate start;
    int selected = 0;
    int first = 0;
    int last = -1;
};

std::optional<TPrintRange> TMainForm::askPrintRange()
{
    if (!CurrentAlbum || m_motivesPage->MotiveCount() == 0)
        return std::nullopt;
    TPrintRange range;
    range.start = m_dataPage->StartDate();
    range.selected = std::max(0, m_motivesPage->AlbView()->ItemIndex());
    m_printForm->Prepare(monthName(range.start.addMonths(range.selected)));
    if (m_dialogs.Run(m_printForm) != QDialog::Accepted)
        return std::nullopt;
    range.last = m_dataPage->PageCount() - 1;
    if (m_printForm->MonthOnly())
        range.first = range.last = range.selected;
    return range;
}

TCalendarJob TMainForm::calendarJob(int first, int last, const QDate &firstMonth) const
{
    TCalendarJob job;
    job.album = *CurrentAlbum;
    const TThumbListView *grid = m_motivesPage->AlbView();
    for (int i = 0; i < grid->Count() && i < job.album.Images.size(); ++i) {
        const TThumb *thumb = grid->Thumbs(i);
        job.motives.append(
            TMotive{job.album.Images.at(i), thumb ? thumb->Title : QString(),
                    thumb ? thumb->Description.value_or(QStringList()) : QStringList()});
    }
    job.firstMonth = firstMonth;
    job.first = first;
    job.last = std::min(last, int(job.motives.size()) - 1);
    job.end = m_dataPage->PeriodEnd();
    job.regional = RegionalFormat::startupLocale();
    job.holidaysFile = HolidaysFile;
    job.framesDir = FramesDir;
    return job;
}

TJobReport TMainForm::runWithWaitWindow(
    const QString &firstLine,
    const std::function<TJobReport(const std::function<bool(int index)> &beforePage)> &work)
{
    // The printer's paper is read here, so that no preview asks the printer while a
    // worker draws on it.
    m_printer->Paper();
    m_waitForm->setWindowModality(Qt::ApplicationModal);
    m_waitForm->SetPageLine(firstLine);
    setStatusText(2, firstLine);
    m_waitForm->Start();

    // Asked by the worker before each page, answered on this thread: the page line is
    // shown, and a stop from the wait window ends the job before the next page.
    const auto beforePage = [this](int index) {
        bool go = false;
        QMetaObject::invokeMethod(
            this,
            [this, index, &go] {
                go = m_waitForm->Running();
                if (!go)
                    return;
                const QString line = Translate(u"Printing"_s, u"Drucke Blatt %d"_s)
                                         .replace(u"%d"_s, QString::number(index + 1));
                setStatusText(2, line);
                m_waitForm->SetPageLine(line);
                emit printPageStarted(index + 1);
            },
            Qt::BlockingQueuedConnection);
        return go;
    };
    QFutureWatcher<TJobReport> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work, beforePage] { return work(beforePage); }));
    if (!watcher.isFinished())
        loop.exec();
    const TJobReport report = watcher.result();
    setStatusText(2, QString());
    m_waitForm->hide();
    return report;
}

void TMainForm::reportJob(const TJobReport &report, const QString &failureText)
{
    if (!report.error.isEmpty())
        m_dialogs.Tell(this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
                       failureText);
    if (!report.missingPictures.isEmpty())
        m_dialogs.Tell(this, QMessageBox::Warning, Translate(u"Info"_s, u"Hinweis"_s),
                       Translate(u"PicturesMissing"_s,
                                 u"Diese Bilder konnten nicht gelesen werden; ihre Seiten "
                                 u"wurden ohne Bild gedruckt:\n\n%s"_s)
                           .replace(u"%s"_s, report.missingPictures.join(u'\n')));
}

void TMainForm::AcCalPrintExecute()
{
    const std::optional<TPrintRange> range = askPrintRange();
    if (!range)
        return;
    if (m_printForm->PrintIndex())
        PrintFrontPage();

    QPrinter *printer = m_printer->Printer();
    printer->setDocName(PrintJobTitle(CurrentAlbum->Name));
    printer->setPageOrientation(m_printForm->Landscape() ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
    m_printer->PaperChanged();
    m_designPage->UpdatePreview();

    const TCalendarJob job =
        calendarJob(range->first, range->last, range->start.addMonths(range->first));
    const TJobReport report =
        runWithWaitWindow(QString(), [printer, &job](const std::function<bool(int)> &beforePage) {
            TPagedDeviceSink sink(printer);
            return finishPrinterJob(sink, printer, PrintCalendarPages(sink, job, beforePage));
        });
    reportJob(report, printFailedText());
}

void TMainForm::PrintFrontPage()
{
    if (!CurrentAlbum)
        return;
    QPrinter *printer = m_printer->Printer();
    printer->setDocName(u"Kelvo Pictarium - Deckblatt"_s);
    // Always the project as it is now, whether or not the period page was shown.
    const TAlbum album = *CurrentAlbum;
    const int pages = m_dataPage->PageCount();
    const TJobReport report =
        runWithWaitWindow(Translate(u"PrintingFrontPage"_s, u"Drucke Deckblatt..."_s),
                          [printer, &album, pages](const std::function<bool(int)> &) {
                              TPagedDeviceSink sink(printer);
                              TJobReport result;
                              if (!::PrintFrontPage(sink, album, album.Images, pages))
                                  result.error = sink.error;
                              return finishPrinterJob(sink, printer, result);
                          });
    reportJob(report, printFailedText());
}

void TMainForm::BtnPrintFrontpageClick()
{
    QPageSetupDialog setup(m_printer->Printer(), this);
    if (m_dialogs.Run(&setup) != QDialog::Accepted)
        return;
    m_printer->PaperChanged();
    PrintFrontPage();
}

void TMainForm::MenFilePrinterSetupClick()
{
    QPageSetupDialog setup(m_printer->Printer(), this);
    if (m_dialogs.Run(&setup) != QDialog::Accepted)
        return;
    // The previews take the new paper's proportions and orientation.
    m_printer->PaperChanged();
    if (m_pageControl->currentWidget() == m_designPage)
        m_designPage->UpdatePreview();
    else if (m_pageControl->currentWidget() == m_dataPage)
        m_dataPage->UpdateFrontPage();
}

void TMainForm::AcCalSavePdfExecute()
{
    const std::optional<TPrintRange> range = askPrintRange();
    if (!range)
        return;
    const QString name = CurrentAlbum->Name.isEmpty() ? u"Kalender"_s : CurrentAlbum->Name;
    const QString file = m_dialogs.SaveFileName(
        this, Translate(u"SavePdfTitle"_s, u"Kalender als PDF speichern"_s),
        IncludeBackslash(LastDir) + name + u".pdf"_s,
        QtFileFilter(Translate(u"PdfFilter"_s, u"PDF-Dokumente|*.pdf"_s)), u"pdf"_s);
    if (file.isEmpty())
        return;

    const TCalendarJob job =
        calendarJob(range->first, range->last, range->start.addMonths(range->first));
    const TPdfRequest request{
        file,
        QPageLayout(m_printer->Printer()->pageLayout().pageSize(),
                    m_printForm->Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF()),
        300,
        PrintJobTitle(CurrentAlbum->Name),
        m_printForm->PrintIndex(),
        m_dataPage->PageCount()};
    const TJobReport report =
        runWithWaitWindow(QString(), [&request, &job](const std::function<bool(int)> &beforePage) {
            return WriteCalendarPdf(request, job, beforePage);
        });
    reportJob(report,
              Translate(u"CannotWriteFile"_s, u"Die Datei \"%s\" kann nicht geschrieben werden."_s)
                      .replace(u"%s"_s, QDir::toNativeSeparators(file)) +
                  u"\n(%s)"_s);
}
