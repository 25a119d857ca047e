// Measures the folder scan against libjpeg-turbo's 1/8 decoding and vipsthumbnail on the
// same photo-like pictures, the scan's gain from a second decoding worker, and the cost
// per record of opening a large thumbnail library.
//
// Usage: kvp-scanbench [WORK_FOLDER] [PICTURES]
//        kvp-scanbench --library [WORK_FOLDER]   (only the library opening, e.g. to profile)

#include "benchsupport.h"
#include "support/picturefactory.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbmaker.h"
#include "thumbs/thumbrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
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

// Copies of the photos that carry a 160 x 120 preview in their EXIF data, as cameras
// write them.
QStringList makeCameraPictures(const QStringList &photos, const QString &folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (const QString &photo : photos) {
        const QString path = folder + u'/' + QFileInfo(photo).fileName();
        paths << path;
        if (QFileInfo::exists(path))
            continue;
        QFile::copy(photo, path);
        QImageReader reader(photo);
        reader.setScaledSize(QSize(500, 375));
        const QImage preview =
            reader.read().scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        PictureFactory::writeExifPreview(path, preview);
    }
    return paths;
}

// Mean absolute difference of two thumbnails, per channel, 0 to 255.
double meanAbsoluteDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Median seconds of opening a library of `records` records, as the picture selection does.
double libraryOpenSeconds(const QString &work, int records)
{
    const QString folder = work + u"/library"_s;
    Bench::makeLibrary(folder, records);
    return Bench::medianSeconds(5, [&] {
        TThumbList list;
        list.OpenFolder(folder, false);
        list.StopScan();
    });
}

constexpr int kLibraryRecords = 10000;

void printLibraryRow(double seconds)
{
    printRow(u"opening 10,000 records, per record"_s, seconds / kLibraryRecords * 1e6, u"us"_s,
             u"target <= 4"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--library"_s) {
        const QString work = args.value(2, QDir::tempPath() + u"/kvp-scanbench"_s);
        printLibraryRow(libraryOpenSeconds(work, kLibraryRecords));
        return 0;
    }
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

    // Camera pictures: the same photos with an embedded preview.
    const QStringList cameraPaths = makeCameraPictures(paths, work + u"/camera"_s);
    scanSeconds(work + u"/camera"_s, 1);
    const double camera =
        Bench::medianSeconds(5, [&] { scanSeconds(work + u"/camera"_s, 1); }) / count;
    double difference = 0;
    for (int i = 0; i < count; ++i) {
        TThumbnailOptions options;
        options.fastResample = false;
        difference = std::max(difference,
                              meanAbsoluteDifference(MakeThumbnail(cameraPaths[i], options).image,
                                                     MakeThumbnail(paths[i], options).image));
    }

    const double open = libraryOpenSeconds(work, kLibraryRecords);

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
    out << Qt::endl << "Camera pictures with an embedded preview" << Qt::endl;
    printRow(u"our scan, 1 worker, per picture"_s, camera * 1000, u"ms"_s);
    printRow(u"decoding at 1/8 / reading the preview"_s, ourPerPicture / camera, u"x"_s,
             u"target >= 10"_s);
    printRow(u"thumbnail difference, worst picture"_s, difference, u"of 255"_s, u"target <= 8"_s);
    out << Qt::endl << "Library" << Qt::endl;
    printLibraryRow(open);
    if (floor < 0 || vipsPerPicture < 0)
        out << Qt::endl
            << "(djpeg or vipsthumbnail missing: run bench/run-scan-bench.sh)" << Qt::endl;
    return 0;
}
