// Measures repainting the page preview with a cached picture (with and without a picture
// effect) and exporting a 12-page A4 calendar at 300 and at 150 dpi, against libjpeg-turbo's
// djpeg decoding the same twelve photos at full size in the same run.
//
// Usage: kvp-renderbench PROGRAM [WORK_FOLDER]

#include "benchsupport.h"
#include "calendar/calendarsetup.h"
#include "project/album.h"
#include "render/monthpage.h"
#include "support/picturefactory.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>
#include <QTextStream>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

double previewMilliseconds(TAlbum &album, const QList<TMotive> &motives, const QString &effect)
{
    TMonthPage page;
    SetupMonthDisplay(page, album, motives, 0, album.StartDate.date(), TPeriodEnd::December);
    page.FrameNameImages = effect;
    page.Marks.effect = LoadPictureEffect(QStringLiteral(KVP_SOURCE_DATA_DIR "/Frames/"), effect);
    QImage surface(800, 600, QImage::Format_RGB32);
    const auto paint = [&] {
        surface.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter painter(&surface);
        page.Paint(
            TPaintTarget{&painter, true, surface.size(), DefaultPaperSize, QSizeF(300, 300)});
    };
    paint(); // loads the picture into the cache
    return Bench::medianSeconds(41, paint) * 1000;
}

// Decoding alone, as the export decodes (from memory, at M/8 of the stored size, into
// images reused for each picture), on two threads: what the export's decoders cannot go
// below on this machine, whatever the rest of the export costs.
double parallelDecodeSeconds(const QStringList &photos, int eighths)
{
    QList<QByteArray> files;
    for (const QString &path : photos) {
        QFile file(path);
        files << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QThreadPool decoders;
    decoders.setMaxThreadCount(2);
    const auto decode = [&](const QByteArray &data) {
        thread_local QImage image;
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        const QSize stored = reader.size();
        reader.setScaledSize(QSize(stored.width() * eighths / 8, stored.height() * eighths / 8));
        reader.read(&image);
    };
    return Bench::medianSeconds(3, [&] { QtConcurrent::blockingMap(&decoders, files, decode); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = args.value(1);
    const QString work = args.value(2, QDir::tempPath() + u"/kvp-renderbench"_s);
    QTextStream out(stdout);
    if (program.isEmpty()) {
        out << "usage: kvp-renderbench PROGRAM [WORK_FOLDER]" << Qt::endl;
        return 2;
    }

    out << "Making twelve photo-like 4000 x 3000 JPEGs in " << work << " ..." << Qt::endl;
    const QStringList photos = Bench::makePhotos(work + u"/photos"_s, 12);

    const QLocale german(QLocale::German, QLocale::Germany);
    TAlbum album;
    album.Name = u"Benchmark 2026"_s;
    album.Images = photos;
    album.StartDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    album.UseHolidays = true;
    album.FrameType = 1;
    album.FitImages = true;
    album.FrameNameImages = u"Weicher Rand"_s;
    album.Style = csBlock;
    album.BorderTop = 5;
    album.FileName = work + u"/calendar.alx"_s;
    album.SaveToFile(german, true);
    QList<TMotive> motives = LoadMotives(album);
    LoadMotiveTexts(motives, 0, int(motives.size()) - 1);

    const double plain = previewMilliseconds(album, motives, QString());
    const double effect = previewMilliseconds(album, motives, u"Weicher Rand"_s);

    const QString pdf = work + u"/calendar.pdf"_s;
    qputenv("LC_ALL", "de_DE.UTF-8");
    const auto exportSeconds = [&](int dpi) {
        return Bench::medianSeconds(3, [&] {
            Bench::runProgram(program, {u"--export-pdf"_s, pdf, u"--dpi"_s, QString::number(dpi),
                                        album.FileName});
        });
    };
    const double export300 = exportSeconds(300);
    const double export150 = exportSeconds(150);
    // The scales the export decodes these photos at: the smallest M/8 that covers the
    // picture band at 300 and at 150 dpi.
    const double decode300 = parallelDecodeSeconds(photos, 5);
    const double decode150 = parallelDecodeSeconds(photos, 3);
    const QString djpeg = Bench::findProgram(u"djpeg"_s);
    const QString tiny = work + u"/tiny.jpg"_s;
    PictureFactory::writeQt(Bench::photoLike(8, 8, 1), tiny, "jpeg");
    const double decodeAll = djpeg.isEmpty()
                                 ? -1
                                 : Bench::perFileSeconds(
                                       djpeg,
                                       [](const QString &p) {
                                           return QStringList{u"-outfile"_s, u"/dev/null"_s, p};
                                       },
                                       photos, tiny) *
                                       photos.size();

    out << Qt::endl << "Preview, 800 x 600, picture cached (median of 41)" << Qt::endl;
    printRow(u"repaint without effect"_s, plain, u"ms"_s, u"target <= 8"_s);
    printRow(u"repaint with effect \"Weicher Rand\""_s, effect, u"ms"_s, u"target <= 8"_s);
    out << Qt::endl << "Export, 12 pages A4 (median of 3)" << Qt::endl;
    printRow(u"--export-pdf at 300 dpi (whole program)"_s, export300, u"s"_s);
    printRow(u"--export-pdf at 150 dpi (whole program)"_s, export150, u"s"_s);
    if (decodeAll > 0) {
        printRow(u"djpeg, the twelve photos at full size"_s, decodeAll, u"s"_s);
        printRow(u"export at 300 dpi / full-size decoding floor"_s, export300 / decodeAll, u"x"_s,
                 u"target <= 1.0"_s);
        printRow(u"export at 150 dpi / full-size decoding floor"_s, export150 / decodeAll, u"x"_s,
                 u"target <= 0.5"_s);
        out << "Decoding alone at the export's scale on two threads (no painting, no PDF)"
            << Qt::endl;
        printRow(u"5/8 scale (300 dpi) / full-size decoding floor"_s, decode300 / decodeAll,
                 u"x"_s);
        printRow(u"3/8 scale (150 dpi) / full-size decoding floor"_s, decode150 / decodeAll,
                 u"x"_s);
    } else {
        out << "(djpeg missing: run bench/run-render-bench.sh)" << Qt::endl;
    }
    return 0;
}
