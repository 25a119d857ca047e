// The thumbnail grid with large folders: the time from opening a folder whose library
// exists to the first full screen of thumbnails painted, against reading that library's
// records alone; the time to repaint one screen while scrolling; and the memory of decoded
// thumbnails while scrolling through a large folder.
//
// Usage: kvp-gridbench [WORK_FOLDER]   (any Qt platform; the script uses offscreen)

#include "benchsupport.h"
#include "thumbs/filesystem.h"
#include "thumbs/thumbrecord.h"
#include "widgets/thumblistview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>
#include <QWindow>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

// Reading every record's fields, as opening the folder must: the floor.
double readRecordsSeconds(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    TFileSystem store(folder + u"/Thumbs.Lib"_s);
    store.ReadEach(
        [](qint32, TRecordReader &r) {
            TThumb thumb;
            ReadThumbRecordInfo(r, thumb);
        },
        [](qint32) {});

    return timer.nsecsElapsed() / 1e9;
}

double openToFirstScreenSeconds(TThumbListView &view, const QString &folder)
{
    view.CloseFolder();
    QElapsedTimer timer;
    timer.start();
    view.OpenFolder(folder);
    view.viewport()->repaint();
    const double seconds = timer.nsecsElapsed() / 1e9;
    view.ThumbList()->StopScan();
    return seconds;
}

qint64 decodedBytes(const TThumbListView &view)
{
    qint64 bytes = 0;
    for (int i = 0; i < view.Count(); ++i)
        bytes += view.Thumbs(i)->Image.sizeInBytes();
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString work = app.arguments().value(1, QDir::tempPath() + u"/kvp-gridbench"_s);
    QTextStream out(stdout);

    const QString folder2000 = work + u"/2000"_s;
    const QString folder10000 = work + u"/10000"_s;
    out << "Making libraries of 2,000 and 10,000 pictures in " << work << " ..." << Qt::endl;
    Bench::makeLibrary(folder2000, 2000);
    Bench::makeLibrary(folder10000, 10000);

    TThumbListView view;
    view.SetDisplayOptions({doFileName, doImageSize});
    view.SetSortOrder(soFileName);
    view.resize(1000, 700);
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    openToFirstScreenSeconds(view, folder2000); // warms the page cache and the fonts

    // With the folder closed: a second store on an open library reads more carefully.
    view.CloseFolder();
    const double floor = Bench::medianSeconds(9, [&] { readRecordsSeconds(folder2000); });
    const double open =
        Bench::medianSeconds(9, [&] { openToFirstScreenSeconds(view, folder2000); });
    const int onScreen = view.VisibleRows() * view.ColCount();

    // Scrolling row by row through 10,000 entries, each step painted.
    view.OpenFolder(folder10000);
    view.ThumbList()->StopScan();
    view.viewport()->repaint();
    const qint64 oneScreen = decodedBytes(view);
    QScrollBar *bar = view.verticalScrollBar();
    qint64 mostDecoded = 0;
    std::vector<double> steps;
    for (int row = 1; row <= bar->maximum(); ++row) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(row);
        view.viewport()->repaint();
        steps.push_back(timer.nsecsElapsed() / 1e6);
        mostDecoded = std::max(mostDecoded, decodedBytes(view));
    }
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    const double worst = steps[steps.size() * 99 / 100];

    out << Qt::endl
        << "Opening a folder of 2,000 pictures with its library (" << onScreen
        << " thumbnails on screen)" << Qt::endl;
    printRow(u"reading the library's records (floor)"_s, floor * 1000, u"ms"_s);
    printRow(u"open to first full screen painted"_s, open * 1000, u"ms"_s, u"target <= 100"_s);
    printRow(u"open / floor"_s, open / floor, u"x"_s);
    out << Qt::endl << "Scrolling through 10,000 entries, one row per step" << Qt::endl;
    printRow(u"repaint per step, median"_s, median, u"ms"_s, u"target <= 8"_s);
    printRow(u"repaint per step, 99th percentile"_s, worst, u"ms"_s);
    printRow(u"decoded thumbnails, one screen"_s, oneScreen / 1024.0, u"KiB"_s);
    printRow(u"decoded thumbnails, most while scrolling"_s, mostDecoded / 1024.0, u"KiB"_s);
    printRow(u"most while scrolling / one screen"_s, double(mostDecoded) / oneScreen, u"x"_s,
             u"target about 1"_s);
    return 0;
}
