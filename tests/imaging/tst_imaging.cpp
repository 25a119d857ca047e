#include "imaging/decodebudget.h"
#include "imaging/jp2reader.h"
#include "imaging/pcxreader.h"
#include "imaging/picturefile.h"
#include "imaging/pictureformat.h"
#include "imaging/pictureloader.h"
#include "imaging/picturememory.h"
#include "imaging/resample.h"
#include "support/picturefactory.h"
#include "testsupport.h"
#include "thumbs/thumbmaker.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QTest>

#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the process writes to standard error while `work` runs.
QByteArray standardErrorOf(const std::function<void()> &work)
{
    QTemporaryFile caught;
    if (!caught.open())
        return "cannot catch standard error";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(caught.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    caught.seek(0);
    return caught.readAll();
}

// Straight from the definition: every target pixel is the normalised sum over the whole
// source of the two-dimensional Lanczos-3 kernel, widened by the scale when shrinking.
QImage referenceLanczos(const QImage &src, QSize size)
{
    const double sx = double(size.width()) / src.width();
    const double sy = double(size.height()) / src.height();
    const double wx = sx < 1 ? 1 / sx : 1;
    const double wy = sy < 1 ? 1 / sy : 1;
    QImage out(size, QImage::Format_RGB32);
    for (int ty = 0; ty < size.height(); ++ty) {
        for (int tx = 0; tx < size.width(); ++tx) {
            const double cx = (tx + 0.5) / sx;
            const double cy = (ty + 0.5) / sy;
            double r = 0, g = 0, b = 0, total = 0;
            for (int y = 0; y < src.height(); ++y) {
                const double ky = Lanczos3((y + 0.5 - cy) / wy);
                if (ky == 0)
                    continue;
                for (int x = 0; x < src.width(); ++x) {
                    const double k = ky * Lanczos3((x + 0.5 - cx) / wx);
                    const QRgb p = src.pixel(x, y);
                    r += k * qRed(p);
                    g += k * qGreen(p);
                    b += k * qBlue(p);
                    total += k;
                }
            }
            const auto px = [&](double v) {
                return std::clamp(int(std::lround(v / total)), 0, 255);
            };
            out.setPixel(tx, ty, qRgb(px(r), px(g), px(b)));
        }
    }
    return out;
}

QImage checkerboard(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, ((x / 3 + y / 2) % 2) ? qRgb(250, 20, 90) : qRgb(10, 200, 160));
    return image;
}

QByteArray pcxHeader(int width, int height, int bpp, int planes, int bytesPerLine)
{
    QByteArray h(128, '\0');
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = char(bpp);
    h[8] = char((width - 1) & 0xFF);
    h[9] = char((width - 1) >> 8);
    h[10] = char((height - 1) & 0xFF);
    h[11] = char((height - 1) >> 8);
    h[65] = char(planes);
    h[66] = char(bytesPerLine & 0xFF);
    h[67] = char(bytesPerLine >> 8);
    return h;
}

// A JPEG comment segment with `length` bytes of text.
QByteArray comment(int length)
{
    const int segment = length + 2;
    return QByteArray("\xFF\xFE", 2) + char(segment >> 8) + char(segment & 0xFF) +
           QByteArray(length, 'c');
}

QByteArray jpegBytes(const QImage &image, bool progressive)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return jpeg;
}

} // namespace

class TestImaging : public QObject {
    Q_OBJECT

private slots:
    void lanczosMatchesTheDefinition_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("target");
        QTest::newRow("shrink") << QSize(97, 61) << QSize(40, 25);
        QTest::newRow("strong shrink") << QSize(200, 30) << QSize(20, 3);
        QTest::newRow("enlarge") << QSize(13, 9) << QSize(40, 27);
    }
    void lanczosMatchesTheDefinition()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, target);
        const QImage src = checkerboard(source.width(), source.height());
        const QImage ours = ResampleLanczos3(src, target);
        const QImage reference = referenceLanczos(src, target);
        QCOMPARE(ours.size(), target);
        int worst = 0;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        // The separable filter normalises per axis, the reference over the whole window.
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    void uniformColourStaysUniform()
    {
        QImage flat(123, 77, QImage::Format_RGB32);
        flat.fill(qRgb(12, 130, 240));
        for (const QImage &scaled :
             {ResampleLanczos3(flat, {80, 50}), ResampleNearest(flat, {80, 50})})
            QCOMPARE(scaled.pixel(37, 21), qRgb(12, 130, 240));
    }

    void fitIntoSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("wide") << QSize(400, 200) << QSize(80, 40);
        QTest::newRow("tall") << QSize(200, 400) << QSize(40, 80);
        QTest::newRow("square") << QSize(10, 10) << QSize(80, 80);
        QTest::newRow("sliver") << QSize(5000, 10) << QSize(80, 1);
    }
    void fitIntoSquare()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, fitted);
        QCOMPARE(FitIntoSquare(size, 80), fitted);
    }

    void formatDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0") << int(TPictureFormat::Jpeg);
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n") << int(TPictureFormat::Png);
        QTest::newRow("gif") << QByteArray("GIF89a") << int(TPictureFormat::Gif);
        QTest::newRow("bmp") << QByteArray("BM1234") << int(TPictureFormat::Bmp);
        QTest::newRow("ico") << QByteArray("\0\0\1\0\1\0", 6) << int(TPictureFormat::Ico);
        QTest::newRow("tiff") << QByteArray("II*\0", 4) << int(TPictureFormat::Tiff);
        QTest::newRow("j2k") << QByteArray("\xFF\x4F\xFF\x51") << int(TPictureFormat::Jpeg2000);
        QTest::newRow("jp2") << QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12)
                             << int(TPictureFormat::Jpeg2000);
        QTest::newRow("pcx") << pcxHeader(4, 4, 8, 3, 4).left(8) << int(TPictureFormat::Pcx);
        QTest::newRow("text") << QByteArray("hello") << int(TPictureFormat::Unknown);
    }
    void formatDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QCOMPARE(int(DetectPictureFormat(bytes)), format);
    }

    void pcxVariants()
    {
        // 8 bits with a palette: two pixels, palette entries 1 and 2.
        QByteArray indexed = pcxHeader(2, 1, 8, 1, 2) + QByteArray("\x01\x02", 2);
        QByteArray palette(769, '\0');
        palette[0] = 0x0C;
        palette[1 + 3] = char(255);     // entry 1 red
        palette[1 + 6 + 2] = char(255); // entry 2 blue
        indexed += palette;
        const QImage a = ReadPcx(indexed);
        QCOMPARE(a.size(), QSize(2, 1));
        QCOMPARE(a.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(a.pixel(1, 0), qRgb(0, 0, 255));

        // 1 bit: 0b10100000 -> white, black, white.
        const QImage b = ReadPcx(pcxHeader(3, 1, 1, 1, 2) + QByteArray("\xA0\x00", 2));
        QCOMPARE(b.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(b.pixel(1, 0), qRgb(0, 0, 0));
        QCOMPARE(b.pixel(2, 0), qRgb(255, 255, 255));

        // 24 bits, a run of three red bytes then green and blue planes.
        const QImage c = ReadPcx(pcxHeader(3, 1, 8, 3, 4) + QByteArray("\xC4\xC8"
                                                                       "\xC4\x10"
                                                                       "\xC4\x20",
                                                                       6));
        QCOMPARE(c.pixel(2, 0), qRgb(0xC8, 0x10, 0x20));

        // Written by the test factory, read back pixel for pixel.
        QTemporaryDir dir;
        const QImage picture = PictureFactory::gradient(37, 11);
        QVERIFY(PictureFactory::writePcx(picture, dir.filePath(u"x.pcx"_s)));
        QCOMPARE(ReadPcx(TestSupport::readAll(dir.filePath(u"x.pcx"_s))),
                 picture.convertToFormat(QImage::Format_RGB32));
    }

    void damagedPcx_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("header only") << pcxHeader(10, 10, 8, 3, 10);
        QTest::newRow("short header") << QByteArray("\x0A\x05\x01\x08", 4);
        QTest::newRow("line too short") << pcxHeader(100, 1, 8, 1, 2) + QByteArray(200, '\1');
        QTest::newRow("huge") << pcxHeader(65535, 65535, 8, 3, 65535) + QByteArray(100, '\0');
        QTest::newRow("unknown layout") << pcxHeader(4, 4, 4, 3, 4) + QByteArray(100, '\0');
        QTest::newRow("run past end") << pcxHeader(4, 1, 8, 1, 4) + QByteArray("\xC2", 1);
    }
    void damagedPcx()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(ReadPcx(bytes).isNull());
    }

    // A JPEG shown at a smaller size decodes at the smallest M/8 that covers it and keeps
    // that size (the page scales it once); 1/8 still twice too large is scaled to the size;
    // a picture that does not cover it decodes whole. Sides that are no multiple of 8 end
    // one pixel short of libjpeg's (Qt scales that pixel away); a turned picture is asked
    // for upright.
    void coveringDecode_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation"); // EXIF, 0: none
        QTest::addColumn<QSize>("covering");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("5/8") << QSize(800, 600) << 0 << QSize(445, 334) << QSize(500, 375);
        QTest::newRow("3/8, just covering")
            << QSize(800, 600) << 0 << QSize(300, 225) << QSize(300, 225);
        QTest::newRow("4/8, just above 3/8")
            << QSize(800, 600) << 0 << QSize(301, 200) << QSize(400, 300);
        QTest::newRow("1/8 far too large")
            << QSize(800, 600) << 0 << QSize(40, 30) << QSize(40, 30);
        QTest::newRow("1/8") << QSize(800, 600) << 0 << QSize(60, 45) << QSize(100, 75);
        QTest::newRow("not covering") << QSize(800, 600) << 0 << QSize(900, 500) << QSize(800, 600);
        QTest::newRow("odd sides") << QSize(801, 601) << 0 << QSize(290, 200) << QSize(300, 225);
        QTest::newRow("turned") << QSize(800, 600) << 6 << QSize(225, 300) << QSize(225, 300);
    }
    void coveringDecode()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, covering);
        QFETCH(QSize, decoded);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.jpg"_s);
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(stored.width(), stored.height()),
                                        path, "jpeg"));
        if (orientation) {
            PictureFactory::Metadata meta;
            meta.orientation = orientation;
            QVERIFY(PictureFactory::writeMetadata(path, meta));
        }
        TLoadOptions options;
        options.covering = covering;
        const TLoadedPicture loaded = LoadPictureFile(path, options);
        QCOMPARE(loaded.image.size(), decoded);
        QCOMPARE(loaded.fullSize, orientation ? stored.transposed() : stored);
    }

    // Memory handed on is used again only for pictures of its size and format, and never
    // while another copy still shows its pixels.
    void pictureMemoryHandsOnItsOwn()
    {
        TPictureMemory memory;
        QImage first = memory.takeImage(QSize(300, 200), QImage::Format_RGB32);
        QCOMPARE(first.size(), QSize(300, 200));
        const uchar *pixels = first.constBits();
        memory.giveBack(std::move(first));
        QCOMPARE(memory.takeImage(QSize(300, 200), QImage::Format_Grayscale8).format(),
                 QImage::Format_Grayscale8);
        QVERIFY(memory.takeImage(QSize(200, 300), QImage::Format_RGB32).constBits() != pixels);
        QImage again = memory.takeImage(QSize(300, 200), QImage::Format_RGB32);
        QCOMPARE(again.constBits(), pixels);

        const QImage shown = again; // still shown elsewhere
        memory.giveBack(std::move(again));
        QVERIFY(memory.takeImage(QSize(300, 200), QImage::Format_RGB32).constBits() != pixels);

        QByteArray bytes = memory.takeBytes(5000);
        QVERIFY(bytes.capacity() >= 5000);
        const char *data = bytes.constData();
        memory.giveBack(std::move(bytes));
        QCOMPARE(memory.takeBytes(4000).constData(), data);
    }

    void reducedJpegDecodeKeepsFullSize()
    {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        PictureFactory::gradient(1600, 1200).save(&buffer, "jpeg");
        const TLoadedPicture reduced =
            LoadPicture(jpeg, TPictureFormat::Jpeg, {QSize(80, 80), {}, {}});
        QCOMPARE(reduced.fullSize, QSize(1600, 1200));
        QCOMPARE(reduced.image.size(), QSize(200, 150));
        QCOMPARE(PictureSize(jpeg, TPictureFormat::Jpeg), QSize(1600, 1200));
        QCOMPARE(LoadPicture(jpeg, TPictureFormat::Jpeg).image.size(), QSize(1600, 1200));
    }

    // No picture makes one decode allocate more than the budget, whatever its header
    // claims: what cannot be decoded reduced is refused as too large, at once.
    void decodingStaysWithinBudget()
    {
        QElapsedTimer timer;
        timer.start();
        const TLoadedPicture tiff = LoadPicture(PictureFactory::tiffClaiming(30000, 30000),
                                                TPictureFormat::Tiff, {QSize(80, 80), {}, {}});
        QVERIFY(tiff.tooLarge);
        QVERIFY(tiff.image.isNull());
        QCOMPARE(tiff.fullSize, QSize(30000, 30000));
        QVERIFY(timer.elapsed() < 2000);
        // A small TIFF of the same kind still decodes.
        QVERIFY(!LoadPicture(PictureFactory::tiffClaiming(4, 4), TPictureFormat::Tiff).tooLarge);
    }

    // CMYK TIFFs: 8 bits a sample decode through Qt's reader in their colours; 16 bits a
    // sample no reader here decodes, and libtiff's reason goes into the error instead of
    // onto standard error.
    void cmykTiff_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("8 bits") << 8 << true;
        QTest::newRow("16 bits") << 16 << false;
    }
    void cmykTiff()
    {
        QFETCH(int, bits);
        QFETCH(bool, decodes);
        const QImage picture = PictureFactory::gradient(30, 20);
        const QByteArray tiff = PictureFactory::tiffCmyk(picture, bits);
        TLoadedPicture loaded;
        const QByteArray complaints =
            standardErrorOf([&] { loaded = LoadPicture(tiff, TPictureFormat::Tiff); });
        QVERIFY2(complaints.isEmpty(), complaints.constData());
        if (!decodes) {
            QVERIFY(loaded.image.isNull());
            QVERIFY(!loaded.tooLarge);
            QVERIFY2(loaded.error.startsWith(u"the TIFF cannot be decoded: "_s),
                     qPrintable(loaded.error));
            return;
        }
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.image.size(), picture.size());
        for (const QPoint at : {QPoint(0, 0), QPoint(29, 0), QPoint(15, 10), QPoint(29, 19)}) {
            const QRgb want = picture.pixel(at);
            const QRgb got = loaded.image.pixel(at);
            QVERIFY2(std::abs(qRed(want) - qRed(got)) <= 3 &&
                         std::abs(qGreen(want) - qGreen(got)) <= 3 &&
                         std::abs(qBlue(want) - qBlue(got)) <= 3,
                     qPrintable(u"%1 became %2"_s.arg(QColor(want).name(), QColor(got).name())));
        }
    }

    // Every picture file is read through one reader: only a regular file (a link counts
    // as its target), never waiting on a FIFO or reading a device, and never more than
    // the format needs or the limit allows, so a sparse file costs its first bytes.
    void boundedReader_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("headerOnly");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<qint64>("bytes"); // read; -1: the whole picture
        QTest::newRow("picture") << u"picture"_s << false << true << false << -1LL;
        QTest::newRow("link to a picture") << u"link"_s << false << true << false << -1LL;
        QTest::newRow("fifo") << u"fifo"_s << false << false << false << 0LL;
        QTest::newRow("link to a fifo") << u"fifo link"_s << false << false << false << 0LL;
        QTest::newRow("link to a device") << u"device"_s << false << false << false << 0LL;
        QTest::newRow("directory") << u"directory"_s << false << false << false << 0LL;
        QTest::newRow("missing") << u"missing"_s << false << false << false << 0LL;
        QTest::newRow("sparse 4 GB picture") << u"sparse"_s << false << false << true << 0LL;
        // A header is read in steps of 64 KB until its segments end (at the start of scan).
        QTest::newRow("sparse 4 GB picture, header")
            << u"sparse"_s << true << true << false << 64LL * 1024;
        QTest::newRow("sparse 4 GB picture, long header")
            << u"long header"_s << true << true << false << 3 * 64LL * 1024;
        QTest::newRow("sparse 4 GB of nothing") << u"holes"_s << false << false << false << 0LL;
        QTest::newRow("one byte over the limit") << u"over"_s << false << false << true << 0LL;
    }
    void boundedReader()
    {
        QFETCH(QString, kind);
        QFETCH(bool, headerOnly);
        QFETCH(bool, ok);
        QFETCH(bool, tooLarge);
        QFETCH(qint64, bytes);
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"picture.jpg"_s);
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(64, 48), picture, "jpeg"));
        const QByteArray jpeg = TestSupport::readAll(picture);
        const QString path = dir.filePath(u"tested.jpg"_s);
        const QByteArray fifo = QFile::encodeName(dir.filePath(u"fifo"_s));
        const auto sparse = [&](const QByteArray &head, qint64 size) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
                   file.resize(size);
        };
        if (kind == u"picture"_s)
            QVERIFY(QFile::copy(picture, path));
        else if (kind == u"link"_s)
            QVERIFY(QFile::link(picture, path));
        else if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"fifo link"_s)
            QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 &&
                    QFile::link(dir.filePath(u"fifo"_s), path));
        else if (kind == u"device"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        else if (kind == u"directory"_s)
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"sparse"_s)
            QVERIFY(sparse(jpeg, 4LL << 30));
        else if (kind == u"long header"_s) // two comments of 64 KB before the frame
            QVERIFY(
                sparse(jpeg.left(2) + comment(65533) + comment(65533) + jpeg.mid(2), 4LL << 30));
        else if (kind == u"holes"_s)
            QVERIFY(sparse(QByteArray(), 4LL << 30));
        else if (kind == u"over"_s)
            QVERIFY(sparse(jpeg, MaxPictureFileBytes + 1));

        const TPictureBytes read =
            ReadPictureFile(path, headerOnly ? TPictureExtent::Header : TPictureExtent::Whole);
        QCOMPARE(read.ok(), ok);
        QCOMPARE(read.tooLarge, tooLarge);
        QCOMPARE(read.error.isEmpty(), ok);
        if (bytes < 0)
            QCOMPARE(read.data, jpeg);
        else
            QCOMPARE(read.data.size(), bytes);
        if (ok)
            QCOMPARE(read.format, TPictureFormat::Jpeg);
        if (!headerOnly) { // the decoder's way in reads alike
            const TLoadedPicture loaded = LoadPictureFile(path);
            QCOMPARE(loaded.image.isNull(), !ok);
            QCOMPARE(loaded.tooLarge, tooLarge);
        }
    }

    // The gate of the decode budget: first come, first served; a request waits while the
    // budget is taken; one larger than the whole is refused at once.
    void decodeBudgetGate()
    {
        using namespace std::chrono_literals;
        using Outcome = TDecodeBudget::Outcome;
        TDecodeBudget budget(100);
        QCOMPARE(budget.Reserve(60, 0ms), Outcome::Granted);
        QCOMPARE(budget.Reserve(60, 20ms), Outcome::TimedOut);
        QCOMPARE(budget.Reserve(101, 0ms), Outcome::TooLarge);
        QCOMPARE(budget.Reserve(40, 0ms), Outcome::Granted);
        QFuture<Outcome> waiting = QtConcurrent::run([&] { return budget.Reserve(50, 10s); });
        budget.Release(60);
        QCOMPARE(waiting.result(), Outcome::Granted);
        QCOMPARE(budget.InUse(), 90);
        QCOMPARE(budget.Peak(), 100);
        budget.Release(90);
        QCOMPARE(budget.InUse(), 0);
    }

    // A 16-bit PNG decodes at 8 bytes a pixel and is handed out in 8 bits a channel: both
    // images count. Decodes that together would pass the budget take turns, and one that
    // alone passes it is refused as too large.
    void sixteenBitPngStaysWithinTheBudget()
    {
        QImage deep(300, 200, QImage::Format_RGBX64);
        deep.fill(QColor(200, 120, 40));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && deep.save(&buffer, "png"));
        buffer.close();
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(QImageReader(&buffer, "png").imageFormat(), QImage::Format_RGBX64);
        const qint64 onePeak = 300 * 200 * (8 + 4);

        TDecodeBudget::Process().ResetPeak();
        const TLoadedPicture one = LoadPicture(png, TPictureFormat::Png);
        QCOMPARE(one.image.format(), QImage::Format_RGB32);
        QCOMPARE(one.image.pixelColor(10, 10), QColor(200, 120, 40));
        QCOMPARE(TDecodeBudget::Process().Peak(), onePeak);
        QCOMPARE(TDecodeBudget::Process().InUse(), 0);

        TDecodeBudget forOne(onePeak * 3 / 2);
        TLoadOptions options;
        options.budget = &forOne;
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QList<QFuture<TLoadedPicture>> decodes;
        for (int i = 0; i < 4; ++i)
            decodes.append(QtConcurrent::run(
                &pool, [&] { return LoadPicture(png, TPictureFormat::Png, options); }));
        for (QFuture<TLoadedPicture> &decode : decodes)
            QCOMPARE(decode.result().image.size(), QSize(300, 200));
        QCOMPARE(forOne.Peak(), onePeak);

        TDecodeBudget tooSmall(onePeak - 1);
        options.budget = &tooSmall;
        const TLoadedPicture refused = LoadPicture(png, TPictureFormat::Png, options);
        QVERIFY(refused.tooLarge);
        QVERIFY(refused.image.isNull());
        QCOMPARE(tooSmall.Peak(), 0);
    }

    // A progressive JPEG keeps its whole coefficients even when it decodes at 1/8; a
    // baseline one does not. (A small budget stands in for the real one.)
    void progressiveJpegCountsItsCoefficients()
    {
        const QImage picture = PictureFactory::gradient(1200, 900);
        const QByteArray progressive = jpegBytes(picture, true);
        const QByteArray baseline = jpegBytes(picture, false);
        QVERIFY(IsProgressiveJpeg(progressive));
        QVERIFY(!IsProgressiveJpeg(baseline));
        TLoadOptions small;
        small.reduceFor = QSize(80, 80);
        small.maxDecodeBytes = 4 * 1024 * 1024; // 1200 x 900 x 6 bytes of coefficients do not fit
        QVERIFY(LoadPicture(progressive, TPictureFormat::Jpeg, small).tooLarge);
        const TLoadedPicture reduced = LoadPicture(baseline, TPictureFormat::Jpeg, small);
        QVERIFY(!reduced.tooLarge);
        QCOMPARE(reduced.image.size(), QSize(150, 112));
    }

    // OpenJPEG keeps every component at the decoded resolution: they are counted, and a
    // lower resolution level brings a picture into the budget.
    void jpeg2000CountsItsComponents()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.j2k"_s);
        QVERIFY(PictureFactory::writeJpeg2000(PictureFactory::gradient(400, 240), path));
        const QByteArray data = TestSupport::readAll(path);
        TLoadOptions whole;
        whole.maxDecodeBytes = 400 * 240 * 4 * 3; // the components fit, the output not
        QVERIFY(LoadPicture(data, TPictureFormat::Jpeg2000, whole).tooLarge);
        TLoadOptions reduced = whole;
        reduced.reduceFor = QSize(80, 80);
        const TLoadedPicture picture = LoadPicture(data, TPictureFormat::Jpeg2000, reduced);
        QVERIFY(!picture.tooLarge);
        QCOMPARE(picture.image.size(), QSize(100, 60));
    }

    void jpeg2000AtReducedResolution()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.j2k"_s);
        QVERIFY(PictureFactory::writeJpeg2000(PictureFactory::gradient(400, 240), path));
        const QByteArray data = TestSupport::readAll(path);
        const TLoadedPicture reduced =
            LoadPicture(data, TPictureFormat::Jpeg2000, {QSize(80, 80), {}, {}});
        QCOMPARE(reduced.fullSize, QSize(400, 240));
        QCOMPARE(reduced.image.size(), QSize(100, 60));
        // A cut codestream gives no picture or one of the declared size, never a crash.
        const QImage partial =
            LoadPicture(data.left(data.size() / 3), TPictureFormat::Jpeg2000).image;
        QVERIFY(partial.isNull() || partial.size() == QSize(400, 240));
        QVERIFY(LoadPicture(QByteArray("\xFF\x4F\xFF\x51garbage"), TPictureFormat::Jpeg2000)
                    .image.isNull());
    }

    // A codestream whose header claims too many tiles is refused before the decoder sets
    // them up (tens of thousands took seconds for a file of a few hundred bytes). The
    // 400 x 240 colour picture in 2 x 2 tiles has 72,000 tile components.
    void jpeg2000TileCountIsBounded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.j2k"_s);
        QVERIFY(PictureFactory::writeJpeg2000(PictureFactory::gradient(400, 240), path));
        QByteArray data = TestSupport::readAll(path);
        QCOMPARE(Jpeg2000Size(data), QSize(400, 240));
        const qsizetype siz = data.indexOf(QByteArray("\xFF\x4F\xFF\x51", 4));
        QVERIFY(siz >= 0);
        // XTsiz and YTsiz: tiles of 2 x 2 pixels make 24,000 tiles.
        for (const qsizetype field : {siz + 8 + 16, siz + 8 + 20})
            data.replace(field, 4, QByteArray("\0\0\0\x02", 4));
        QCOMPARE(Jpeg2000TileComponents(data), 200 * 120 * 3);
        QVERIFY(Jpeg2000Size(data).isEmpty());
        QVERIFY(LoadPicture(data, TPictureFormat::Jpeg2000).image.isNull());
        // Sizes near 2^32 with one-pixel tiles: the count is capped, not overflowed.
        for (const qsizetype field : {siz + 8, siz + 8 + 4})
            data.replace(field, 4, QByteArray("\xFF\xFF\xFF\xFE", 4));
        for (const qsizetype field : {siz + 8 + 16, siz + 8 + 20})
            data.replace(field, 4, QByteArray("\0\0\0\x01", 4));
        QVERIFY(Jpeg2000TileComponents(data) > MaxJpeg2000TileComponents);
        QVERIFY(LoadPicture(data, TPictureFormat::Jpeg2000).image.isNull());
    }

    // A camera's embedded preview gives the thumbnail when it is large enough and shows
    // the picture (after turning it upright and cutting black bars); otherwise the picture
    // is decoded. The picture is red, its preview blue, so the colour tells which was used.
    void thumbnailFromEmbeddedPreview_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<int>("bars"); // black rows above and below the preview's picture
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("4:3 preview")
            << QSize(640, 480) << 0 << QSize(160, 120) << 0 << true << QSize(80, 60);
        QTest::newRow("letterboxed 3:2")
            << QSize(600, 400) << 0 << QSize(160, 120) << 7 << true << QSize(80, 53);
        QTest::newRow("turned upright")
            << QSize(640, 480) << 6 << QSize(160, 120) << 0 << true << QSize(60, 80);
        QTest::newRow("too small")
            << QSize(640, 480) << 0 << QSize(64, 48) << 0 << false << QSize(80, 60);
        QTest::newRow("another shape")
            << QSize(600, 400) << 0 << QSize(160, 160) << 0 << false << QSize(80, 53);
    }
    void thumbnailFromEmbeddedPreview()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, preview);
        QFETCH(int, bars);
        QFETCH(bool, fromPreview);
        QFETCH(QSize, thumbnail);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"camera.jpg"_s);
        QImage picture(stored, QImage::Format_RGB32);
        picture.fill(QColor(220, 30, 30));
        QVERIFY(PictureFactory::writeQt(picture, path, "jpeg"));
        QImage embedded(preview, QImage::Format_RGB32);
        embedded.fill(Qt::black);
        QPainter(&embedded).fillRect(QRect(0, bars, preview.width(), preview.height() - 2 * bars),
                                     QColor(30, 30, 220));
        QVERIFY(PictureFactory::writeExifPreview(path, embedded, orientation));

        const TThumbnailResult result = MakeThumbnail(path, {});
        QVERIFY(result.ok);
        QCOMPARE(result.image.size(), thumbnail);
        QCOMPARE(QSize(result.width, result.height),
                 orientation == 6 ? stored.transposed() : stored);
        const QColor centre =
            result.image.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
        QCOMPARE(centre.blue() > centre.red(), fromPreview);
        // No black band left at the top.
        const QColor top = result.image.pixelColor(thumbnail.width() / 2, 0);
        QVERIFY(std::max({top.red(), top.green(), top.blue()}) > 150);
        QCOMPARE(result.metadata->make, u"Kamera"_s);
    }
};

QTEST_GUILESS_MAIN(TestImaging)
#include "tst_imaging.moc"
