// Opening a project of 2,000 motives in the window, whose pictures' libraries exist:
// how soon the motive grid shows its first screen, the longest time the event loop is
// blocked while the rest loads, and how soon every motive is loaded; against the floor
// of reading the project file and the libraries of its folders.
//
// Usage: kvp-projectbench [WORK_FOLDER]

#include "app/mainform.h"
#include "benchsupport.h"
#include "document/calendardocument.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/scripteddialogs.h"
#include "thumbs/thumblist.h"
#include "widgets/thumblistview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

constexpr int kFolders = 4;
constexpr int kPerFolder = 500;

// Notes the time of the first paint of the grid that shows the project's motives.
class FirstPaint : public QObject {
public:
    FirstPaint(TCalendarDocument &document, const QElapsedTimer &clock)
        : m_document(document), m_clock(clock)
    {
    }
    qint64 at = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0 &&
            m_document.motiveCount() == kFolders * kPerFolder)
            at = m_clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    TCalendarDocument &m_document;
    const QElapsedTimer &m_clock;
};

struct Opening {
    double firstScreen = 0;  // ms from the command to the grid's first paint
    double openCall = 0;     // ms the open command itself blocked the event loop
    double longestBlock = 0; // ms, the longest pause of the event loop after the command
    double longestAt = 0;    // ms from the command to the end of that pause
    double allLoaded = 0;    // ms from the command until every motive is loaded
};

Opening openInWindow(const QString &project)
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.resize(1000, 700);
    form.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    TCalendarDocument &document = *form.Document();
    auto *grid = form.findChild<TThumbListView *>();
    QElapsedTimer clock;
    FirstPaint firstPaint(document, clock);
    grid->viewport()->installEventFilter(&firstPaint);
    // The event loop's pauses, seen by a timer that wants to run every 5 ms.
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    qint64 longestAt = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        if (gap > longest) {
            longest = gap;
            longestAt = clock.elapsed();
        }
    });

    Opening result;
    clock.start();
    if (!form.OpenProject(project))
        qFatal("cannot open the project");
    result.openCall = double(clock.elapsed());
    sinceTick.start();
    ticker.start();
    while (document.isLoadingMotives() || firstPaint.at < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    result.allLoaded = double(clock.elapsed());
    ticker.stop();
    result.firstScreen = double(firstPaint.at);
    result.longestBlock = double(longest);
    result.longestAt = double(longestAt);
    grid->viewport()->removeEventFilter(&firstPaint);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(work);
    InitProgramFolders(TStartup{work + u"/program"_s, {}, {}});
    ShowAssistantAtStart = false;

    out << "Making " << kFolders << " folders of " << kPerFolder << " pictures with libraries in "
        << work << " ..." << Qt::endl;
    TAlbum album;
    album.Name = u"Projektbench"_s;
    QStringList folders;
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = work + u"/folder%1"_s.arg(f);
        folders << folder;
        Bench::makeLibrary(folder, kPerFolder);
        for (int i = 0; i < kPerFolder; ++i)
            album.Images << QDir::toNativeSeparators(folder +
                                                     u"/p%1.jpg"_s.arg(i, 5, 10, QChar(u'0')));
    }
    album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    album.FileName = work + u"/projectbench.alx"_s;
    album.Modified = true;
    if (!album.SaveToFile(QLocale::system()).ok)
        qFatal("cannot write the project");

    // The floor: reading the project file and every library its motives lie in.
    const double floor =
        Bench::medianSeconds(5,
                             [&] {
                                 TAlbum read;
                                 read.FileName = album.FileName;
                                 read.LoadFromFile(QLocale::system());
                                 for (const QString &folder : std::as_const(folders)) {
                                     TThumbList library;
                                     library.OpenFolder(folder, false, nullptr, false);
                                 }
                             }) *
        1000;

    openInWindow(album.FileName); // warms the caches
    std::vector<Opening> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(openInWindow(album.FileName));
    const auto median = [&runs](double Opening::*field) {
        std::vector<double> values;
        for (const Opening &run : runs)
            values.push_back(run.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };

    out << Qt::endl
        << "Opening a project of " << kFolders * kPerFolder << " motives (median of 5)" << Qt::endl;
    printRow(u"floor: reading the project file and libraries"_s, floor, u"ms"_s);
    printRow(u"open command, event loop blocked"_s, median(&Opening::openCall), u"ms"_s);
    printRow(u"first screen of the grid painted"_s, median(&Opening::firstScreen), u"ms"_s);
    printRow(u"  less the floor"_s, median(&Opening::firstScreen) - floor, u"ms"_s,
             u"target <= 300"_s);
    printRow(u"longest event-loop block while loading"_s, median(&Opening::longestBlock), u"ms"_s,
             u"target <= 100"_s);
    printRow(u"  ended at"_s, median(&Opening::longestAt), u"ms"_s, u"after the command began"_s);
    printRow(u"every motive loaded"_s, median(&Opening::allLoaded), u"ms"_s, u"target <= 1500"_s);
    printRow(u"every motive loaded / floor"_s, median(&Opening::allLoaded) / floor, u"x"_s);
    return 0;
}
