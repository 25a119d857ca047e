// Pictures on a screen of twice the pixel density: the thumbnail grid and the page preview
// draw them from as many pixels as that screen shows, not enlarged from the pixels a plain
// screen gets. The same widget is shown on a plain and on a dense screen (two screens of
// the offscreen platform) and a hard edge of the picture is measured in device pixels.
#include "project/album.h"
#include "support/picturefactory.h"
#include "thumbs/thumblist.h"
#include "widgets/indexdisplay.h"
#include "widgets/monthdisplay.h"
#include "widgets/pictureviewer.h"
#include "widgets/thumblistview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// White with a black shape in the middle half whose left and right edges lean by one
// pixel in ten rows: the rows of a picture of it cross the edges at every fraction of a
// pixel, so their mean does not depend on where the edges fall on the pixel grid.
QImage blackOnWhite()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF{{400, 240}, {1200, 240}, {1272, 960}, {472, 960}});
    return image;
}

bool dark(QRgb pixel)
{
    return qGray(pixel) < 64;
}

bool light(QRgb pixel)
{
    return qGray(pixel) > 191;
}

// The rows through the black shape: its mean width and the mean number of grey pixels its
// left and right edges take before the white begins, in device pixels.
struct EdgeProfile {
    double dark = 0;
    double grey = 0;
    int rows = 0;
};

EdgeProfile profileThrough(const QImage &image, QPoint inside)
{
    EdgeProfile profile;
    if (!image.rect().contains(inside) || !dark(image.pixel(inside)))
        return profile;
    int top = inside.y();
    int bottom = inside.y();
    while (top > 0 && dark(image.pixel(inside.x(), top - 1)))
        --top;
    while (bottom + 1 < image.height() && dark(image.pixel(inside.x(), bottom + 1)))
        ++bottom;
    // The middle rows, clear of the top and bottom edges.
    const int margin = (bottom - top) / 10 + 1;
    for (int y = top + margin; y <= bottom - margin; ++y) {
        int width = -1; // the starting pixel is counted from both sides
        for (const int step : {-1, 1}) {
            int x = inside.x();
            for (; x >= 0 && x < image.width() && dark(image.pixel(x, y)); x += step)
                ++width;
            for (; x >= 0 && x < image.width() && !light(image.pixel(x, y)); x += step)
                profile.grey += 1;
        }
        profile.dark += width;
        ++profile.rows;
    }
    if (profile.rows > 0) {
        profile.dark /= profile.rows;
        profile.grey /= profile.rows;
    }
    return profile;
}

QScreen *screenOfRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == ratio)
            return screen;
    }
    return nullptr;
}

// Shows the widget on the screen of that ratio and grabs the part of it.
QImage grabOn(QWidget &widget, QWidget &part, qreal ratio)
{
    widget.move(screenOfRatio(ratio)->geometry().topLeft() + QPoint(20, 20));
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return {};
    return part.grab().toImage();
}

QString describe(const char *what, const EdgeProfile &plain, const EdgeProfile &dense)
{
    return u"%1: plain screen %2 dark, %3 grey in %4 rows; dense screen %5 dark, %6 grey in "
           u"%7 rows"_s.arg(QLatin1StringView(what), QString::number(plain.dark, 'f', 2),
                            QString::number(plain.grey, 'f', 2), QString::number(plain.rows),
                            QString::number(dense.dark, 'f', 2),
                            QString::number(dense.grey, 'f', 2), QString::number(dense.rows));
}

// Twice the dark pixels: the picture keeps its size on the screen.
bool sameSizeOnDense(const EdgeProfile &plain, const EdgeProfile &dense)
{
    return plain.rows > 0 && std::abs(dense.dark - 2 * plain.dark) <= 3;
}

// A picture not enlarged from a thumbnail: its edges take at most a grey pixel each.
bool sharpEdges(const EdgeProfile &profile)
{
    return profile.rows > 0 && profile.grey <= 2;
}

// Edges no wider in device pixels than on the plain screen, give or take a quarter pixel
// for the sampling of the edges' phases. A picture enlarged for the dense screen has edges
// more than twice as wide.
bool noWiderEdges(const EdgeProfile &plain, const EdgeProfile &dense)
{
    return dense.grey <= plain.grey + 0.25;
}

} // namespace

class TestSharpness : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY2(screenOfRatio(1) && screenOfRatio(2),
                 "needs the offscreen platform with a plain and a dense screen");
        QVERIFY(PictureFactory::writeQt(blackOnWhite(), m_dir.filePath(u"edge.png"_s), "png"));
        QVERIFY(
            PictureFactory::writeQt(blackOnWhite(), m_dir.filePath(u"edge.jpg"_s), "jpeg", 100));
    }

    // JPEG pictures are decoded at reduced size for the screen, the other formats whole.
    void formats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("jpeg") << u"edge.jpg"_s;
        QTest::newRow("png") << u"edge.png"_s;
    }

    void thumbnailCell_data() { formats_data(); }
    void thumbnailCell()
    {
        QFETCH(QString, file);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(m_dir.filePath(file), folder.filePath(file)));
        TThumbListView view;
        view.SetDisplayOptions({doFileName});
        view.resize(300, 300);
        view.OpenFolder(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(!view.Scanning(), 20000);
        QCOMPARE(view.Count(), 1);
        const auto profileOn = [&](qreal ratio) {
            const QImage shot = grabOn(view, *view.viewport(), ratio);
            return profileThrough(shot, view.PictureRect(0).center() * ratio);
        };
        EdgeProfile plain;
        QTRY_VERIFY((plain = profileOn(1)).rows > 0);
        // The dense screen may first show the library's thumbnail, pixel for pixel, until
        // the picture is decoded for it.
        EdgeProfile dense;
        QTRY_VERIFY2_WITH_TIMEOUT(sameSizeOnDense(plain, dense = profileOn(2)),
                                  qPrintable(describe("cell", plain, dense)), 10000);
        QVERIFY2(noWiderEdges(plain, dense), qPrintable(describe("cell", plain, dense)));
    }

    void previewPicture_data() { formats_data(); }
    void previewPicture()
    {
        QFETCH(QString, file);
        TMonthDisplay display;
        display.resize(400, 560);
        TAlbum album;
        display.Page().Elements = album.Elements;
        const int image = IndexOfType(display.Page().Elements, teImage);
        QVERIFY(image >= 0);
        display.Page().Elements[image].Text = m_dir.filePath(file);
        const auto profileOn = [&](qreal ratio) {
            const QImage shot = grabOn(display, display, ratio);
            const QPoint centre = display.Geometry().bands[image].rect().center();
            return profileThrough(shot, centre * ratio);
        };
        const EdgeProfile plain = profileOn(1);
        const EdgeProfile dense = profileOn(2);
        QVERIFY2(sameSizeOnDense(plain, dense), qPrintable(describe("preview", plain, dense)));
        QVERIFY2(noWiderEdges(plain, dense), qPrintable(describe("preview", plain, dense)));
    }

    // The month grid's lines and letters: on a dense screen their edges, grey, grow with
    // their outline (twice) and their dark insides with their area (four times), so there
    // are fewer grey pixels for each dark one; an enlarged bitmap has more.
    void previewGrid()
    {
        TMonthDisplay display;
        display.resize(400, 560);
        TAlbum album;
        display.Page().Elements = album.Elements;
        const int grid = IndexOfType(display.Page().Elements, teMonthDisplay);
        QVERIFY(grid >= 0);
        const auto tonesOn = [&](qreal ratio) {
            const QImage shot = grabOn(display, display, ratio);
            const QRect band = display.Geometry().bands[grid].rect();
            QPair<int, int> darkAndGrey{0, 0};
            for (int y = int(band.top() * ratio); y < int((band.bottom() + 1) * ratio); ++y) {
                for (int x = int(band.left() * ratio); x < int((band.right() + 1) * ratio); ++x) {
                    const QRgb pixel = shot.pixel(x, y);
                    if (dark(pixel))
                        ++darkAndGrey.first;
                    else if (!light(pixel))
                        ++darkAndGrey.second;
                }
            }
            return darkAndGrey;
        };
        const auto plain = tonesOn(1);
        const auto dense = tonesOn(2);
        const QString tones =
            u"plain screen %1 dark, %2 grey; dense screen %3 dark, %4 grey"_s.arg(plain.first)
                .arg(plain.second)
                .arg(dense.first)
                .arg(dense.second);
        QVERIFY2(plain.first > 50, qPrintable(tones));
        QVERIFY2(double(dense.second) / dense.first < 0.75 * plain.second / plain.first,
                 qPrintable(tones));
    }

    // A front page of one motive gives it a cell far larger than its thumbnail, on either
    // screen: the motive's picture is decoded for it.
    void frontPageMotive_data() { formats_data(); }
    void frontPageMotive()
    {
        QFETCH(QString, file);
        const QString path = m_dir.filePath(file);
        TThumbList motives(true);
        QCOMPARE(motives.AddFile(path, QString(), QString()), 0);
        TIndexDisplay display;
        display.resize(400, 560);
        display.SetImageThumbs(&motives);
        display.PathOfMotive = [path](int) { return path; };
        display.Page().ImageCount = 1;
        const auto profileOn = [&](qreal ratio) {
            const QImage shot = grabOn(display, display, ratio);
            return profileThrough(shot, display.rect().center() * ratio);
        };
        EdgeProfile plain;
        QTRY_VERIFY2_WITH_TIMEOUT(sharpEdges(plain = profileOn(1)),
                                  qPrintable(describe("front page", plain, plain)), 10000);
        EdgeProfile dense;
        QTRY_VERIFY2_WITH_TIMEOUT(sameSizeOnDense(plain, dense = profileOn(2)) &&
                                      noWiderEdges(plain, dense),
                                  qPrintable(describe("front page", plain, dense)), 10000);
    }

    // The picture viewer fits the picture, decoded large, to the device pixels it shows.
    void viewerPicture_data() { formats_data(); }
    void viewerPicture()
    {
        QFETCH(QString, file);
        TPictureViewer viewer;
        viewer.resize(400, 300);
        QSignalSpy loaded(&viewer, &TPictureViewer::loaded);
        viewer.LoadFile(m_dir.filePath(file));
        QVERIFY(loaded.wait(10000));
        const auto profileOn = [&](qreal ratio) {
            const QImage shot = grabOn(viewer, viewer, ratio);
            return profileThrough(shot, viewer.rect().center() * ratio);
        };
        const EdgeProfile plain = profileOn(1);
        const EdgeProfile dense = profileOn(2);
        QVERIFY2(sharpEdges(plain), qPrintable(describe("viewer", plain, dense)));
        QVERIFY2(sameSizeOnDense(plain, dense), qPrintable(describe("viewer", plain, dense)));
        QVERIFY2(noWiderEdges(plain, dense), qPrintable(describe("viewer", plain, dense)));
    }
};

QTEST_MAIN(TestSharpness)
#include "tst_sharpness.moc"
