// Measures the folder scan against libjpeg-turbo's 1/8 decoding and vipsthumbnail on the
// same photo-like pictures, the scan's gain from a second decoding worker, and the cost
// per record of opening a large thumbnail library.
//
// Usage: kvp-scanbench [WORK_FOLDER] [PICTURES]

#include "benchsupport.h"
#include "support/picturefactory.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QTextStream>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

double scanSeconds(const QString &folder, int workers)
{
    QFile::remove(folder + u"/Thumbs.Lib"_s);
    TThumbList list;
    list.ScanWorkers = workers;
    QEventLoop loop;
    list.OnListChange = [&](TThumbNotifyType type, int) {
        if (type == tnEndDirScan)
            loop.quit();
    };
    QElapsedTimer timer;
    timer.start();
    list.OpenFolder(folder, false);
    if (list.Scanning())
        loop.exec();
    return timer.nsecsElapsed() / 1e9;
}

// A library of `count` records whose files exist, each with an 80 x 60 thumbnail.
void makeLibrary(const QString &folder, int count)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QImage thumbnail = Bench::photoLike(80, 60, 7);
    TFileSystem store(folder + u"/Thumbs.Lib"_s);
    for (int i = 0; i < count; ++i) {
        TThumb thumb;
        thumb.FileName = u"p%1.jpg"_s.arg(i, 5, 10, QChar(u'0'));
        thumb.Kind = fkPicture;
        thumb.Title = u"Titel %1"_s.arg(i);
        thumb.Description = QStringList{u"Eine Zeile"_s, u"Noch eine"_s};
        thumb.Width = 4000;
        thumb.Height = 3000;
        thumb.Order = i;
        thumb.Image = thumbnail;
        store.Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); });
        QFile file(folder + u'/' + thumb.FileName);
        file.open(QIODevice::WriteOnly);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString work = args.value(1, QDir::tempPath() + u"/kvp-scanbench"_s);
    const int count = args.value(2, u"12"_s).toInt();
    QTextStream out(stdout);

    out << "Making " << count << " photo-like 4000 x 3000 JPEGs in " << work << " ..." << Qt::endl;
    const QString photos = work + u"/photos"_s;
    const QStringList paths = Bench::makePhotos(photos, count);
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += QFileInfo(path).size();
    out << "average file size: " << bytes / count / 1024 << " KiB" << Qt::endl << Qt::endl;
    scanSeconds(photos, 2); // warms the page cache

    const double one = Bench::medianSeconds(5, [&] { scanSeconds(photos, 1); });
    const double two = Bench::medianSeconds(5, [&] { scanSeconds(photos, 2); });
    const double ourPerPicture = one / count;

    // References, each started as a program once per picture; the start-up cost of the
    // program (measured on a tiny picture) is taken off.
    const QString tiny = work + u"/tiny.jpg"_s;
    PictureFactory::writeQt(Bench::photoLike(8, 8, 1), tiny, "jpeg");
    const auto perPicture = [&](const QString &program, const auto &argumentsFor) {
        const double startup =
            Bench::medianSeconds(5, [&] { Bench::runProgram(program, argumentsFor(tiny)); });
        const double total = Bench::medianSeconds(3, [&] {
            for (const QString &path : paths)
                Bench::runProgram(program, argumentsFor(path));
        });
        return (total - startup * count) / count;
    };
    const QString djpeg = Bench::findProgram(u"djpeg"_s);
    const QString vips = Bench::findProgram(u"vipsthumbnail"_s);
    const QString vipsOut = work + u"/vips"_s;
    QDir().mkpath(vipsOut);
    const double floor = djpeg.isEmpty() ? -1 : perPicture(djpeg, [](const QString &p) {
        return QStringList{u"-scale"_s, u"1/8"_s, u"-outfile"_s, u"/dev/null"_s, p};
    });
    const double vipsPerPicture = vips.isEmpty() ? -1 : perPicture(vips, [&](const QString &p) {
        return QStringList{p, u"-s"_s, u"80x80"_s, u"-o"_s, vipsOut + u"/%s.jpg"_s};
    });

    const int records = 10000;
    const QString libraryFolder = work + u"/library"_s;
    makeLibrary(libraryFolder, records);
    const double open = Bench::medianSeconds(5, [&] {
        TThumbList list;
        list.OpenFolder(libraryFolder, false);
        list.StopScan();
    });

    out << "Scan (thumbnail, IPTC and EXIF, stored in Thumbs.Lib)" << Qt::endl;
    printRow(u"our scan, 1 worker, per picture"_s, ourPerPicture * 1000, u"ms"_s);
    printRow(u"our scan, 2 workers, per picture"_s, two / count * 1000, u"ms"_s);
    if (floor > 0)
        printRow(u"djpeg -scale 1/8, per picture"_s, floor * 1000, u"ms"_s);
    if (vipsPerPicture > 0)
        printRow(u"vipsthumbnail -s 80x80, per picture"_s, vipsPerPicture * 1000, u"ms"_s);
    out << Qt::endl << "Ratios" << Qt::endl;
    if (floor > 0)
        printRow(u"our scan / 1/8 decoding floor"_s, ourPerPicture / floor, u"x"_s,
                 u"target <= 1.10"_s);
    if (vipsPerPicture > 0) {
        printRow(u"our scan / vipsthumbnail"_s, ourPerPicture / vipsPerPicture, u"x"_s,
                 u"target <= 0.80"_s);
        printRow(u"our scan as it runs (2 workers) / vipsthumbnail"_s, two / count / vipsPerPicture,
                 u"x"_s);
    }
    printRow(u"throughput, 2 workers / 1 worker"_s, one / two, u"x"_s, u"target >= 1.70"_s);
    out << Qt::endl << "Library" << Qt::endl;
    printRow(u"opening 10,000 records, per record"_s, open / records * 1e6, u"us"_s,
             u"target <= 5"_s);
    if (floor < 0 || vipsPerPicture < 0)
        out << Qt::endl
            << "(djpeg or vipsthumbnail missing: run bench/run-scan-bench.sh)" << Qt::endl;
    return 0;
}
