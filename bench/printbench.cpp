// Printing from the window: a 12-page A4 calendar of 4000 x 3000 photos printed to the
// cups-pdf queue, from the command to the job handed to CUPS, against the command-line
// export of the same project at the printer's resolution; and the longest time the
// window's event loop was blocked while printing.
//
// Usage: kvp-printbench [WORK_FOLDER]   (needs CUPS with cups-pdf; the script installs it)

#include "app/mainform.h"
#include "app/printcontroller.h"
#include "benchsupport.h"
#include "dialogs/printform.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/cupsqueue.h"
#include "support/scripteddialogs.h"
#include "widgets/programprinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;
using Bench::printRow;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString problem = CupsQueue::Ensure();
    if (!problem.isEmpty()) {
        out << "No CUPS queue to print to: " << problem << Qt::endl;
        return 1;
    }
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(work);
    InitProgramFolders(TStartup{work + u"/program"_s, {}, {}});
    ShowAssistantAtStart = false;

    out << "Making 12 photos of 4000 x 3000 in " << work << " ..." << Qt::endl;
    TAlbum album;
    album.Name = u"Druckbench"_s;
    album.Images = Bench::makePhotos(work + u"/photos"_s, 12);
    album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    album.FileName = work + u"/printbench.alx"_s;
    album.Modified = true;
    if (!album.SaveToFile(QLocale::system()).ok)
        qFatal("cannot write the project");

    TScriptedDialogs dialogs;
    dialogs.run = [](QDialog *dialog) {
        return qobject_cast<TPrintForm *>(dialog) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    TMainForm form(dialogs);
    if (!form.OpenProject(album.FileName))
        qFatal("cannot open the project");
    form.show();
    // The window is shown and idle, as when a person gives the command.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QPrinter *printer = form.ProgramPrinter()->Printer();
    printer->setPrinterName(CupsQueue::Name);
    form.ProgramPrinter()->PaperChanged();
    const int dpi = printer->resolution();
    CupsQueue::WaitUntilIdle();

    // The event loop's longest pause while printing, seen by a timer that wants to run
    // every 5 ms.
    QElapsedTimer sinceTick;
    QElapsedTimer timer;
    qint64 longestBlock = 0;
    qint64 longestAt = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        if (gap > longestBlock) {
            longestBlock = gap;
            longestAt = timer.elapsed();
        }
    });
    timer.start();
    sinceTick.start();
    ticker.start();
    form.PrintController()->printCalendar();
    ticker.stop();
    const double print = timer.nsecsElapsed() / 1e9;
    CupsQueue::WaitUntilIdle(300000);

    const QString exported = work + u"/export.pdf"_s;
    const double export_ =
        Bench::runProgram(QStringLiteral(KVP_PROGRAM), {u"--export-pdf"_s, exported, u"--dpi"_s,
                                                        QString::number(dpi), album.FileName});

    printRow(u"printer resolution"_s, dpi, u"dpi"_s);
    printRow(u"print 12 pages to the cups-pdf queue"_s, print * 1000, u"ms"_s);
    printRow(u"--export-pdf at the printer's resolution"_s, export_ * 1000, u"ms"_s);
    printRow(u"print / export"_s, print / export_, u"x"_s, u"target <= 1.3"_s);
    printRow(u"longest event-loop block while printing"_s, double(longestBlock), u"ms"_s,
             u"target <= 100"_s);
    printRow(u"  ended at"_s, double(longestAt), u"ms"_s, u"after the command began"_s);
    return 0;
}
