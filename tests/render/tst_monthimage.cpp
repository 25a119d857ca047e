#include "calendar/calendarsetup.h"
#include "holidays/holidayregistry.h"
#include "project/album.h"
#include "project/globals.h"
#include "render/frontpage.h"
#include "render/holidays.h"
#include "render/monthimage.h"
#include "render/monthpage.h"
#include "render/painttarget.h"
#include "render/pictureeffect.h"
#include "support/picturefactory.h"
#include "testsupport.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Counts pixels matching a test inside a rectangle.
int count(const QImage &image, const QRect &rect, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool isDark(QRgb c)
{
    return qGray(c) < 128;
}

// A month page painted on white paper of `mm` at `dpi`, as a printer gets it.
QImage paintedPage(TMonthPage &page, QSizeF mm, int dpi, TPageGeometry *geometry = nullptr)
{
    const QSize paper(int(mm.width() / 25.4 * dpi), int(mm.height() / 25.4 * dpi));
    QImage sheet(paper, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    sheet.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const TPageGeometry g =
        page.Paint(TPaintTarget{&painter, false, QSize(), paper, QSizeF(dpi, dpi)});
    if (geometry)
        *geometry = g;
    return sheet;
}

TMonthImage grid(TCalendarStyle style, QDate month, int w = 700, int h = 320)
{
    TMonthImage image(w, h);
    image.Locale = german();
    image.IncludeMonthName = false;
    image.StartDate = QDateTime(month, QTime(0, 0));
    image.Style = style;
    image.Font.Font.setFamily(u"DejaVu Sans"_s);
    return image;
}

} // namespace

class TestMonthImage : public QObject {
    Q_OBJECT

private slots:
    void firstColumn_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("column");
        // February 2026 begins on a Sunday.
        QTest::newRow("sunday, weeks from monday") << QDate(2026, 2, 1) << 1 << 6;
        QTest::newRow("sunday, weeks from sunday") << QDate(2026, 2, 1) << 0 << 0;
        QTest::newRow("thursday, monday") << QDate(2026, 1, 1) << 1 << 3;
        QTest::newRow("thursday, sunday") << QDate(2026, 1, 1) << 0 << 4;
        QTest::newRow("monday, monday") << QDate(2026, 6, 1) << 1 << 0;
    }
    void firstColumn()
    {
        QFETCH(QDate, first);
        QFETCH(int, firstDay);
        QFETCH(int, column);
        QCOMPARE(TMonthImage::FirstColumn(first, firstDay), column);
    }

    void darken()
    {
        QCOMPARE(TMonthImage::Darken(Qt::white, 10), QColor(230, 230, 230));
        QCOMPARE(TMonthImage::Darken(QColor(100, 50, 7), 0), QColor(100, 50, 7));
        QCOMPARE(TMonthImage::Darken(QColor(100, 50, 7), 50), QColor(50, 25, 4));
    }

    // The bisection gives the largest size whose measurement is at most the target.
    void fitFontSizeGivesLargestThatFits_data()
    {
        QTest::addColumn<int>("target");
        for (const int target : {7, 19, 40, 41, 120, 333})
            QTest::addRow("%d pixels", target) << target;
    }
    void fitFontSizeGivesLargestThatFits()
    {
        QFETCH(int, target);
        QImage device(10, 10, QImage::Format_RGB32);
        QFont font(u"DejaVu Sans"_s);
        const auto height = [&](const QFont &f) { return QFontMetrics(f, &device).height(); };
        const int size = TMonthImage::FitFontSize(font, target, height);
        QCOMPARE(font.pointSize(), size);
        QVERIFY(height(font) <= target);
        QFont above = font;
        above.setPointSize(size + 1);
        QVERIFY(height(above) > target);
    }

    // Every month of 2024 to 2030 lies inside its band on an A4 page, whatever the style
    // and the resolution: six-week months keep their last row, the line style its first
    // and last day.
    void gridLiesInsideItsBand_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("dpi");
        for (const int style : {csClassic, csBlock, csLine})
            for (const int dpi : {150, 300, 600})
                QTest::addRow("style %d, %d dpi", style, dpi) << style << dpi;
    }
    void gridLiesInsideItsBand()
    {
        QFETCH(int, style);
        QFETCH(int, dpi);
        TAlbum album;
        const QSize paper(2480 * dpi / 300, 3508 * dpi / 300);
        const TPageGeometry page =
            LayoutPage(album.Elements, TPageMargins{10, 0.5, 0.5, 5}, 0, paper, false);
        const TRectL &band = page.bands[IndexOfType(album.Elements, teMonthDisplay)];
        // The page draws the grid 16 pixels narrower than its band, centred.
        TMonthImage image(band.width() - 16, band.height());
        image.Locale = german();
        image.IncludeMonthName = false;
        image.Style = TCalendarStyle(style);
        image.Font = *album.Elements[IndexOfType(album.Elements, teMonthDisplay)].Font;
        const QRect bitmap(0, 0, band.width() - 16, band.height());
        for (QDate month(2024, 1, 1); month.year() <= 2030; month = month.addMonths(1)) {
            image.StartDate = QDateTime(month, QTime(0, 0));
            const TGridLayout g = image.Layout();
            QVERIFY2(bitmap.contains(g.extent),
                     qPrintable(u"%1: %2,%3 %4x%5 in %6x%7"_s.arg(month.toString(Qt::ISODate))
                                    .arg(g.extent.x())
                                    .arg(g.extent.y())
                                    .arg(g.extent.width())
                                    .arg(g.extent.height())
                                    .arg(bitmap.width())
                                    .arg(bitmap.height())));
            // Not shrunk beyond need: the grid still fills most of the bitmap.
            const double filled = style == csLine ? double(g.extent.width()) / bitmap.width()
                                                  : double(g.extent.height()) / bitmap.height();
            QVERIFY2(filled > 0.8, qPrintable(month.toString(Qt::ISODate)));
        }
    }

    // December 2024 has six weeks: in the box style its last row keeps its bottom frame.
    void sixWeekMonthKeepsItsBottomFrame()
    {
        TMonthImage image = grid(csBlock, QDate(2024, 12, 1));
        image.DrawMonth();
        const TGridLayout g = image.Layout();
        const QRect lastCell = g.cell(0, g.firstRow + 5 * (g.p() - 1)); // the 30th, Monday
        QVERIFY(image.Image().rect().contains(lastCell));
        QCOMPARE(image.Image().pixel(lastCell.center().x(), lastCell.bottom()), qRgb(0, 0, 0));
    }

    // The box style's weekday names sit in the middle of their header cells.
    void boxWeekdayNamesAreCentred()
    {
        TMonthImage image = grid(csBlock, QDate(2026, 2, 1));
        image.DrawMonth();
        const TGridLayout g = image.Layout();
        const QRect inside = g.cell(0, g.y).adjusted(1, 1, -2, -2);
        int top = inside.bottom(), bottom = inside.top();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qGray(image.Image().pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        QVERIFY(top < bottom);
        QVERIFY2(std::abs((top + bottom) / 2 - inside.center().y()) <= 3,
                 qPrintable(u"ink %1..%2 in %3..%4"_s.arg(top)
                                .arg(bottom)
                                .arg(inside.top())
                                .arg(inside.bottom())));
    }

    // The faces that projects name from Windows resolve to the Liberation faces, so the
    // default "Times Roman" prints in a serif face.
    void windowsFacesResolve_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("Times Roman") << u"Times Roman"_s << u"Liberation Serif"_s;
        QTest::newRow("Times New Roman") << u"Times New Roman"_s << u"Liberation Serif"_s;
        QTest::newRow("Arial") << u"Arial"_s << u"Liberation Sans"_s;
        QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_s << u"Liberation Sans"_s;
        QTest::newRow("Courier New") << u"Courier New"_s << u"Liberation Mono"_s;
    }
    void windowsFacesResolve()
    {
        QFETCH(QString, face);
        QFETCH(QString, resolved);
        InstallFaceSubstitutes();
        const TFontRef font = TFont::make(face, 12);
        QCOMPARE(QFontInfo(font->Font).family(), resolved);
    }

    // A description of thirteen lines (each stored with its line break) fits its band at
    // 300 dpi, at the largest size that fits.
    void longDescriptionFits()
    {
        QStringList lines;
        for (int i = 1; i <= 13; ++i)
            lines << u"Zeile %1 der Beschreibung"_s.arg(i);
        TAlbum album;
        QList<TMotive> motives{TMotive{u"/nicht/da.jpg"_s, u"Titel"_s, lines}};
        TMonthPage page;
        SetupMonthDisplay(page, album, motives, 0, QDate(2026, 5, 1), TPeriodEnd::December);
        QImage sheet(2480, 3508, QImage::Format_RGB32);
        sheet.setDotsPerMeterX(11811); // 300 dpi
        sheet.setDotsPerMeterY(11811);
        const TPageGeometry g =
            LayoutPage(page.Elements, page.Borders, 0, sheet.size(), false, QSize());
        const TRectL band = g.bands[IndexOfType(page.Elements, teImageDescr)];
        const int side = RoundHalfEven(g.wref * 0.15);
        const QString text = TMonthPage::DescriptionText(
            page.Elements[IndexOfType(page.Elements, teImageDescr)].Text);
        QCOMPARE(text.count(u'\n'), 12);
        const QFont font = page.Elements[IndexOfType(page.Elements, teImageDescr)].Font->Font;
        const int width = band.width() - 2 * side;
        const int size = TMonthPage::DescriptionFontSize(font, &sheet, width, band.height(), text);
        const auto height = [&](int points) {
            QFont f = font;
            f.setPointSize(points);
            return QFontMetrics(f, &sheet)
                .boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap,
                              text)
                .height();
        };
        QVERIFY(size > 4);
        QVERIFY(height(size) <= band.height());
        QVERIFY(size == 28 || height(size + 1) > band.height());
    }

    // The preview is the paper: at any window size and on any paper, each text takes the
    // same share of its band and breaks into the same lines as on paper.
    void previewTextsAreThePapers_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("description");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSizeF>("paperMm");
        const QString longTitle = u"Unser Familienkalender mit allen Geburtstagen und Festen"_s;
        const QStringList longLine{u"Äußerst früh im Mai – Übergröße"_s};
        const QStringList lines{u"Am Strand von Sylt,"_s, u"früh am Morgen,"_s,
                                u"mit Oma und Opa und dem Hund"_s};
        for (const QSize window : {QSize(300, 420), QSize(640, 900)}) {
            for (const QSizeF paper : {QSizeF(210, 297), QSizeF(297, 210)}) {
                const QString where = u"%1x%2 window, %3 mm paper"_s.arg(window.width())
                                          .arg(window.height())
                                          .arg(paper.width());
                QTest::addRow("short, %s", qPrintable(where))
                    << u"Kalender"_s << QStringList{u"Mai"_s} << window << paper;
                QTest::addRow("long line, %s", qPrintable(where))
                    << longTitle << longLine << window << paper;
                QTest::addRow("several lines, %s", qPrintable(where))
                    << longTitle << lines << window << paper;
            }
        }
    }
    void previewTextsAreThePapers()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, description);
        QFETCH(QSize, window);
        QFETCH(QSizeF, paperMm);
        TAlbum album;
        album.Name = title;
        TMonthPage page;
        SetupMonthDisplay(page, album, TMotive{u"/nicht/da.jpg"_s, u"Bildtitel"_s, description}, 0,
                          QDate(2026, 5, 1), TPeriodEnd::December);
        const int dpi = 300;
        TPageGeometry onPaper;
        const QImage paper = paintedPage(page, paperMm, dpi, &onPaper);
        QImage screen(window, QImage::Format_RGB32);
        screen.fill(Qt::white);
        TPageGeometry onScreen;
        {
            QPainter painter(&screen);
            onScreen =
                page.Paint(TPaintTarget{&painter, true, window, paper.size(), QSizeF(dpi, dpi)});
        }
        QVERIFY(onScreen.valid && onPaper.valid);
        // Rows of ink in a band, and how they group into lines of text.
        const auto measure = [](const QImage &image, const TRectL &band) {
            const QRect r = band.rect().adjusted(2, 2, -2, -2);
            QList<bool> inked;
            for (int y = r.top(); y <= r.bottom(); ++y)
                inked << (count(image, QRect(r.left(), y, r.width(), 1), isDark) > 0);
            // Runs of inked rows; the dots of an umlaut make a run of their own, which
            // counts as no line.
            QList<int> runs;
            int first = -1, last = -1;
            for (int i = 0; i < inked.size(); ++i) {
                if (!inked[i])
                    continue;
                if (i == 0 || !inked[i - 1])
                    runs << 0;
                ++runs.last();
                first = first < 0 ? i : first;
                last = i;
            }
            const int tallest = runs.isEmpty() ? 0 : *std::max_element(runs.cbegin(), runs.cend());
            const int lines = int(std::count_if(runs.cbegin(), runs.cend(),
                                                [tallest](int run) { return run * 3 >= tallest; }));
            const double height = first < 0 ? 0 : double(last - first + 1) / r.height();
            return std::make_pair(lines, height);
        };
        for (const TElType type : {teTitle, teImageTitle, teImageDescr}) {
            const int i = IndexOfType(page.Elements, type);
            const auto [paperLines, paperHeight] = measure(paper, onPaper.bands[i]);
            const auto [screenLines, screenHeight] = measure(screen, onScreen.bands[i]);
            const QString what = u"element %1: paper %2 lines, %3 of the band; screen %4 lines, "
                                 u"%5 of the band"_s.arg(type)
                                     .arg(paperLines)
                                     .arg(paperHeight)
                                     .arg(screenLines)
                                     .arg(screenHeight);
            QVERIFY2(paperLines > 0, qPrintable(what));
            if (type == teImageDescr)
                QVERIFY2(screenLines == paperLines, qPrintable(what));
            // A screen pixel or two of antialiasing, and no more.
            const double pixel = 2.5 / onScreen.bands[i].height();
            QVERIFY2(std::abs(screenHeight - paperHeight) <= pixel + 0.05, qPrintable(what));
        }
        // The month grid takes the same share of its band, across and down.
        const int grid = IndexOfType(page.Elements, teMonthDisplay);
        const auto extent = [](const QImage &image, const TRectL &band) {
            const QRect r = band.rect().adjusted(1, 1, -1, -1);
            int left = r.right(), right = r.left(), top = r.bottom(), bottom = r.top();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 220) { // faint where it is small
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return QSizeF(double(right - left + 1) / r.width(),
                          double(bottom - top + 1) / r.height());
        };
        const QSizeF onPaperGrid = extent(paper, onPaper.bands[grid]);
        const QSizeF onScreenGrid = extent(screen, onScreen.bands[grid]);

        const double pixel = 2.5 / onScreen.bands[grid].height();
        QVERIFY2(std::abs(onPaperGrid.width() - onScreenGrid.width()) <= pixel + 0.03 &&
                     std::abs(onPaperGrid.height() - onScreenGrid.height()) <= pixel + 0.05,
                 qPrintable(u"grid: paper %1 x %2, screen %3 x %4"_s.arg(onPaperGrid.width())
                                .arg(onPaperGrid.height())
                                .arg(onScreenGrid.width())
                                .arg(onScreenGrid.height())));
    }

    // A calendar title of any length lies inside its band's width on paper: long ones take
    // a smaller size instead of being cut at both sides.
    void titleLiesInsideItsBand_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("space"); // the title band's share of the page, in 1/10000
        QTest::addColumn<int>("dpi");
        for (const int dpi : {300, 1200}) {
            QTest::addRow("short, %d dpi", dpi) << 12 << 800 << dpi;
            QTest::addRow("long, %d dpi", dpi) << 90 << 800 << dpi;
            QTest::addRow("long in a high band, %d dpi", dpi) << 60 << 2500 << dpi;
        }
    }
    void titleLiesInsideItsBand()
    {
        QFETCH(int, length);
        QFETCH(int, space);
        QFETCH(int, dpi);
        TAlbum album;
        album.Name = QString(length, u'W');
        const int title = IndexOfType(album.Elements, teTitle);
        album.Elements[title].Space = space;
        TMonthPage page;
        SetupMonthDisplay(page, album, TMotive{}, 0, QDate(2027, 1, 1), TPeriodEnd::December);
        TPageGeometry g;
        const QImage sheet = paintedPage(page, QSizeF(148, 105), dpi, &g);
        const TRectL band = g.bands[title];
        const QRect inside(band.Left + 1, band.Top, band.width() - 2, band.height());
        QVERIFY(count(sheet, inside, isDark) > 0); // drawn
        QCOMPARE(count(sheet, QRect(band.Left, band.Top, 1, band.height()), isDark), 0);
        QCOMPARE(count(sheet, QRect(band.Right - 1, band.Top, 1, band.height()), isDark), 0);
    }

    // Lines have the width on paper that the preview shows: at 1200 dpi the double page
    // frame prints as two lines with white between them, and the grid's lines are at least
    // 1/96 inch wide.
    void linesOnPaperAreAsWideAsOnScreen()
    {
        constexpr int dpi = 1200;
        TAlbum album;
        album.FrameType = 2;
        album.Style = csClassic;
        TMonthPage page;
        SetupMonthDisplay(page, album, TMotive{}, 0, QDate(2027, 1, 1), TPeriodEnd::December);
        TPageGeometry g;
        const QImage sheet = paintedPage(page, QSizeF(148, 105), dpi, &g);
        const int minimum = int(std::floor(dpi / 96.0));

        // Across the left side of the frame at mid-height: dark, white, dark.
        const int y = (g.frame.Top + g.frame.Bottom) / 2;
        QList<int> runs; // lengths of dark and white runs, starting with dark
        bool dark = true;
        int run = 0;
        for (int x = g.frame.Left; x < g.area.Left + 3 * minimum && runs.size() < 3; ++x) {
            if (isDark(sheet.pixel(x, y)) == dark) {
                ++run;
            } else {
                runs << run;
                dark = !dark;
                run = 1;
            }
        }
        QVERIFY2(runs.size() >= 3, qPrintable(QString::number(runs.size())));
        QVERIFY(runs.at(0) >= minimum); // the outer line
        QVERIFY(runs.at(1) >= 1);       // white between the lines
        QVERIFY(runs.at(2) >= minimum); // the inner line

        // The classic grid's line under the weekday header: the rows with a long unbroken
        // dark run (text makes only short ones).
        const TRectL band = g.bands[IndexOfType(album.Elements, teMonthDisplay)];
        int lineRows = 0;
        for (int row = band.Top; row < band.Bottom; ++row) {
            int longest = 0;
            for (int x = band.Left, length = 0; x < band.Right; ++x) {
                length = isDark(sheet.pixel(x, row)) ? length + 1 : 0;
                longest = std::max(longest, length);
            }
            lineRows += longest > band.width() / 8;
        }
        QVERIFY2(lineRows >= minimum, qPrintable(QString::number(lineRows)));
    }

    // The front page's title and a one-line text are drawn at their font's size when that
    // fits their share, or at the largest size that fits: never halved by a line break
    // that is not there, never smaller than needed.
    // The front page's preview takes the paper's font sizes at any window size: the title
    // and a wrapping text are laid out on the paper, then shown smaller.
    void frontPagePreviewIsThePaper()
    {
        const TFontRef titleFont = TFont::make(u"Liberation Sans"_s, 40);
        const TFontRef textFont = TFont::make(u"Liberation Sans"_s, 24);
        const QStringList text{u"Ein Jahr voller Reisen, Feste und Begegnungen mit der "
                               u"ganzen Familie und allen Freunden"_s,
                               u"Zweite Zeile"_s};
        TFrontPage front;
        front.Title = u"Unser Familienkalender für das ganze Jahr"_s;
        front.TitleFont = titleFont.get();
        front.Text = &text;
        front.TextFont = textFont.get();
        const QSize paper(2480, 3508); // A4 at 300 dpi
        QImage sheet(paper, QImage::Format_RGB32);
        sheet.setDotsPerMeterX(11811);
        sheet.setDotsPerMeterY(11811);
        sheet.fill(Qt::white);
        QPainter onPaper(&sheet);
        const TFrontPageSizes printed =
            front.Paint(TPaintTarget{&onPaper, false, {}, paper, QSizeF(300, 300)});
        onPaper.end();
        QVERIFY(printed.titlePointSize < 40); // the long title had to shrink
        for (const QSize window : {QSize(225, 209), QSize(600, 800)}) {
            QImage screen(window, QImage::Format_RGB32);
            QPainter onScreen(&screen);
            const TFrontPageSizes shown =
                front.Paint(TPaintTarget{&onScreen, true, window, paper, QSizeF(300, 300)});
            QCOMPARE(shown.titlePointSize, printed.titlePointSize);
            QCOMPARE(shown.textPointSize, printed.textPointSize);
        }
    }

    void frontPageKeepsFontSizes_data()
    {
        QTest::addColumn<bool>("title");
        QTest::addColumn<int>("points");
        for (const bool title : {false, true})
            for (const int points : {12, 20, 40})
                QTest::addRow("%s, %d pt", title ? "title" : "text", points) << title << points;
    }
    void frontPageKeepsFontSizes()
    {
        QFETCH(bool, title);
        QFETCH(int, points);
        QImage sheet(2480, 3508, QImage::Format_RGB32);
        sheet.setDotsPerMeterX(11811);
        sheet.setDotsPerMeterY(11811);
        sheet.fill(Qt::white);
        const TFontRef font = TFont::make(u"Liberation Sans"_s, points);
        const QStringList text{u"Unsere Reise"_s};
        TFrontPage front;
        front.Title = u"Unser Jahr"_s;
        if (title) {
            front.TitleFont = font.get();
        } else {
            front.Text = &text;
            front.TextFont = font.get();
        }
        QPainter painter(&sheet);
        const TFrontPageSizes sizes =
            front.Paint(TPaintTarget{&painter, false, {}, sheet.size(), QSizeF(300, 300)});
        painter.end();
        // The title's share is 5 % of the whole height (no margins here) less a tenth of
        // it above and below; a text line's is 3 %.
        const int th = Trunc(3508 * 0.05);
        const int share = title ? th - 2 * RoundHalfEven(th * 0.1) : Trunc(3508 * 0.03);
        int expected = points;
        QFont probe = font->Font;
        for (;; --expected) {
            probe.setPointSize(expected);
            if (QFontMetrics(probe, &sheet).height() <= share || expected == 1)
                break;
        }
        QCOMPARE(title ? sizes.titlePointSize : sizes.textPointSize, expected);
        QVERIFY(expected > points / 2);
    }

    void boxHeaderIsShadedAndFramed()
    {
        TMonthImage image = grid(csBlock, QDate(2026, 2, 1));
        image.DrawMonth();
        const TGridLayout g = image.Layout();
        for (int c = 0; c < 7; ++c) {
            const QRect cell = g.cell(c, g.y);
            QCOMPARE(image.Image().pixel(cell.left() + 3, cell.top() + 2), qRgb(230, 230, 230));
            QCOMPARE(image.Image().pixel(cell.left(), cell.center().y()), qRgb(0, 0, 0));
        }
        // Day cells are framed but not shaded: February 2, a Monday, opens the second row.
        const QRect day = g.cell(0, g.firstRow + g.p() - 1);
        QCOMPARE(image.Image().pixel(day.left() + 3, day.bottom() - 2), qRgb(255, 255, 255));
        QCOMPARE(image.Image().pixel(day.left(), day.center().y()), qRgb(0, 0, 0));
    }

    void sundaysAndHolidaysAreRed()
    {
        // March 2026: the 1st is a Sunday (column 6), the 5th a Thursday made a holiday.
        const THolyArray holidays{{QDate(2026, 3, 5), u"Feiertag"_s}};
        for (const TCalendarStyle style : {csClassic, csBlock}) {
            TMonthImage image = grid(style, QDate(2026, 3, 1));
            image.Holidays = &holidays;
            image.DrawMonth();
            const QImage &bitmap = image.Image();
            QVERIFY(count(bitmap, bitmap.rect(), isRed) > 0);
            if (style != csBlock)
                continue;
            const TGridLayout g = image.Layout();
            const int firstRow = g.firstRow;
            QVERIFY(count(bitmap, g.cell(6, firstRow), isRed) > 0); // the 1st, Sunday
            const int secondRow = firstRow + g.p() - 1;
            QVERIFY(count(bitmap, g.cell(3, secondRow), isRed) > 0); // the 5th, holiday
            QCOMPARE(count(bitmap, g.cell(2, secondRow), isRed), 0); // the 4th
            // The holiday's name is written in its cell, below the number.
            const QRect nameArea = g.cell(3, secondRow).adjusted(1, g.ch / 2, -1, -1);
            QVERIFY(count(bitmap, nameArea, [](QRgb c) { return qGray(c) < 128; }) > 0);
        }
    }

    // A Bavarian calendar marks and names Assumption Day (15 August 2027, a Sunday, so
    // Sundays are not marked here); without a region only the file's entries are marked.
    void regionHolidaysJoinTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"holidays.txt"_s);
        // The file still lists All Saints' Day, as the program once shipped its holidays.
        QVERIFY(writeAll(file, "08/20/2027;Zahnarzt\r\n11/01/2027;Allerheiligen\r\n"));
        const TPageEnvironment environment{
            QString(), file, german(),
            std::make_shared<TMarkSources>(std::make_shared<const THolidayRegistry>(
                QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays/")))};
        TAlbum album;
        album.UseHolidays = true;
        const bool english = EnglishActive;
        const auto restoreLanguage = qScopeGuard([english] { EnglishActive = english; });
        THolyArray table;
        const auto gather = [&](const QString &region, bool englishNames) {
            album.HolidayRegion = region;
            EnglishActive = englishNames;
            const TPageMarks marks =
                GatherPageMarks(album, QDate(2027, 8, 1), QTimeZone::systemTimeZone(), environment);
            QVERIFY(marks.showHolidays);
            table = marks.holidays;
        };

        const auto paintedGrid = [&] {
            TMonthImage image = grid(csBlock, QDate(2027, 8, 1));
            image.SundayRed = false;
            image.Holidays = &table;
            image.DrawMonth();
            return image;
        };
        // August 2027 starts on a Sunday (column 6): the 15th is in the third row.
        const auto cellOf = [](TMonthImage &image, int row, int column) {
            const TGridLayout g = image.Layout();
            return g.cell(column, g.firstRow + row * (g.p() - 1));
        };

        gather(u"DE-BY"_s, false);
        const auto assumption = std::find_if(table.begin(), table.end(), [](const THoliday &h) {
            return h.Date == QDate(2027, 8, 15);
        });
        QVERIFY(assumption != table.end());
        QCOMPARE(assumption->Name, u"Mariä Himmelfahrt"_s);
        QVERIFY(assumption->IsPublic);
        QVERIFY(std::any_of(table.begin(), table.end(), [](const THoliday &h) {
            return h.Date == QDate(2027, 8, 20) && h.Name == u"Zahnarzt"_s;
        }));
        QCOMPARE(std::count_if(table.begin(), table.end(),
                               [](const THoliday &h) { return h.Date == QDate(2027, 11, 1); }),
                 1);
        TMonthImage bavarian = paintedGrid();
        const QRect fifteenth = cellOf(bavarian, 2, 6);
        QVERIFY(count(bavarian.Image(), fifteenth, isRed) > 0);
        QVERIFY(count(bavarian.Image(), fifteenth.adjusted(1, bavarian.Layout().ch / 2, -1, -1),
                      isDark) > 0);

        gather(u"DE-BY"_s, true);
        QVERIFY(std::any_of(table.begin(), table.end(),
                            [](const THoliday &h) { return h.Name == u"Assumption Day"_s; }));

        gather(QString(), false);
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.first().Name, u"Zahnarzt"_s);
        TMonthImage none = paintedGrid();
        QCOMPARE(count(none.Image(), cellOf(none, 2, 6), isRed), 0);
        QVERIFY(count(none.Image(), cellOf(none, 3, 4), isRed) > 0); // the 20th, Friday
    }

    // Week numbers stand left of the box style's weeks, in a column of their own that
    // the grid makes room for; January 2027 begins in week 53 of 2026.
    void weekNumbersHaveAColumn()
    {
        TMonthImage plain = grid(csBlock, QDate(2027, 1, 1));
        TMonthImage weeks = grid(csBlock, QDate(2027, 1, 1));
        weeks.ShowWeekNumbers = true;
        const TGridLayout without = plain.Layout();
        const TGridLayout with = weeks.Layout();
        QCOMPARE(without.weekWidth, 0);
        QVERIFY(with.weekWidth > 0);
        QVERIFY(with.cw < without.cw);
        QVERIFY(QRect(0, 0, 700, 320).contains(with.extent));
        weeks.DrawMonth();
        const QRect firstWeek(with.x0 - with.weekWidth, with.firstRow - with.e / 2, with.weekWidth,
                              with.ch);
        QVERIFY(count(weeks.Image(), firstWeek, isDark) > 0);
    }

    // The full moon of 20 February 2027, 23:23 UTC, is on the 21st in Berlin.
    void moonPhaseFallsOnItsLocalDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("column"); // February 2027 begins on a Monday
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << 6; // Sunday the 21st
        QTest::newRow("UTC") << QByteArray("UTC") << 5;              // Saturday the 20th
    }
    void moonPhaseFallsOnItsLocalDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, column);
        TMonthImage image = grid(csBlock, QDate(2027, 2, 1));
        image.SundayRed = false;
        image.ShowMoonPhases = true;
        image.Zone = QTimeZone(zone);
        image.DrawMonth();
        const TGridLayout g = image.Layout();
        const auto corner = [&](int c) {
            const QRect box = g.cell(c, g.firstRow + 2 * (g.p() - 1));
            return QRect(box.left() + 2, box.top() + 2, box.width() / 3, box.height() / 3);
        };
        QVERIFY(count(image.Image(), corner(column), isDark) > 0);
        QCOMPARE(count(image.Image(), corner(column == 6 ? 5 : 6), isDark), 0);
    }

    // Public holidays are red, calendar-file events dark blue and underlined, named days
    // unmarked, in every style; the names stand where the style has room for them.
    void ownDatesReadApartFromHolidays_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("classic") << int(csClassic);
        QTest::newRow("box") << int(csBlock);
        QTest::newRow("line") << int(csLine);
    }
    void ownDatesReadApartFromHolidays()
    {
        QFETCH(int, style);
        // March 2026 begins on a Sunday: the 5th is a Thursday, the 11th and 18th Wednesdays.
        const THolyArray holidays{{QDate(2026, 3, 5), u"Feiertag"_s, true},
                                  {QDate(2026, 3, 11), u"Gedenktag"_s, false},
                                  {QDate(2026, 3, 18), u"Chorprobe"_s, false, true}};
        TMonthImage image = grid(TCalendarStyle(style), QDate(2026, 3, 1), 1400, 320);
        image.SundayRed = false;
        image.Holidays = &holidays;
        image.DrawMonth();
        const QImage &bitmap = image.Image();
        const TGridLayout g = image.Layout();
        const QColor ownColour = TMonthImage::OwnDateColour();
        const auto isOwn = [ownColour](QRgb c) { return QColor(c) == ownColour; };
        const auto dayCell = [&](int day) {
            if (style == csLine)
                return g.cell(day - 1, g.y);
            const int column = (day + 5) % 7; // Monday first
            const int row = (day + 5) / 7;
            return g.cell(column, g.firstRow + row * (g.p() - 1));
        };
        QVERIFY(count(bitmap, dayCell(5), isRed) > 0);
        QCOMPARE(count(bitmap, dayCell(5), isOwn), 0);
        QCOMPARE(count(bitmap, dayCell(11), isRed), 0);
        QCOMPARE(count(bitmap, dayCell(11), isOwn), 0);
        QVERIFY(count(bitmap, dayCell(18), isOwn) > 0);
        QCOMPARE(count(bitmap, dayCell(18), isRed), 0);
        // In grey the event's day is still set apart: its underline is ink that the same
        // day as a named day has not.
        THolyArray named = holidays;
        named.last().IsOwnDate = false;
        TMonthImage plain = grid(TCalendarStyle(style), QDate(2026, 3, 1), 1400, 320);
        plain.SundayRed = false;
        plain.Holidays = &named;
        plain.DrawMonth();
        const auto ink = [](QRgb c) { return qGray(c) < 200; };
        QVERIFY(count(bitmap, dayCell(18), ink) > count(plain.Image(), dayCell(18), ink));
        if (style == csClassic)
            return; // no room for names
        const QRect rest = style == csLine
                               ? QRect(0, g.y + 2 * g.p(), bitmap.width(), bitmap.height())
                               : dayCell(18).adjusted(1, g.ch / 2, -1, -1);
        QVERIFY2(count(bitmap, rest, isOwn) > 0, "the event's name is not in its colour");
    }

    // A named day that is no day off is written in its cell but not marked.
    void namedDaysAreNotRed()
    {
        THolyArray holidays{{QDate(2026, 3, 5), u"Gedenktag"_s, false}};
        TMonthImage image = grid(csBlock, QDate(2026, 3, 1));
        image.SundayRed = false;
        image.Holidays = &holidays;
        image.DrawMonth();
        const TGridLayout g = image.Layout();
        const QRect fifth = g.cell(3, g.firstRow + g.p() - 1);
        QCOMPARE(count(image.Image(), fifth, isRed), 0);
        QVERIFY(count(image.Image(), fifth.adjusted(1, g.ch / 2, -1, -1), isDark) > 0);
    }

    void classicShowsNoHolidayNames()
    {
        const THolyArray holidays{{QDate(2026, 3, 5), u"Feiertag"_s}};
        TMonthImage with = grid(csClassic, QDate(2026, 3, 1));
        with.Holidays = &holidays;
        with.SundayRed = false;
        with.DrawMonth();
        TMonthImage without = grid(csClassic, QDate(2026, 3, 1));
        without.SundayRed = false;
        without.DrawMonth();
        // Only the colour of the 5th differs: no name is written anywhere.
        QRect differing;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 700; ++x)
                if (with.Image().pixel(x, y) != without.Image().pixel(x, y))
                    differing |= QRect(x, y, 1, 1);
        // The grid's font is fitted to a ninth of the height (about 34 pixels here): a
        // name such as "Feiertag" would be far wider than one number.
        QVERIFY(!differing.isEmpty());
        QVERIFY(differing.width() <= 40);
        QVERIFY(differing.height() <= 40);
    }

    void startDayLeavesEarlierCellsEmpty()
    {
        TMonthImage image = grid(csBlock, QDate(2026, 2, 1));
        image.StartDay = 15;
        image.DrawMonth();
        const TGridLayout g = image.Layout();
        const int firstRow = g.firstRow;
        // The 1st (Sunday, column 6, first row) is neither framed nor numbered.
        const QRect first = g.cell(6, firstRow);
        QCOMPARE(count(image.Image(), first.adjusted(1, 1, -1, -2),
                       [](QRgb c) { return c != qRgb(255, 255, 255); }),
                 0);
        // The 15th is a Sunday as well and keeps its column, three rows further down.
        const QRect fifteenth = g.cell(6, firstRow + 2 * (g.p() - 1));
        QCOMPARE(image.Image().pixel(fifteenth.right(), fifteenth.center().y()), qRgb(0, 0, 0));
    }

    // With many holidays the line style starts a second list column right of the first.
    void lineStyleSecondHolidayColumn()
    {
        THolyArray holidays;
        for (int d = 1; d <= 12; ++d)
            holidays.append(THoliday{QDate(2026, 7, d), u"Ein Feiertag"_s});
        TMonthImage image = grid(csLine, QDate(2026, 7, 1), 1400, 260);
        image.Holidays = &holidays;
        image.DrawMonth();
        const QImage &bitmap = image.Image();
        // Text columns of the lower part, where the list stands.
        QList<int> inkColumns;
        for (int x = 0; x < bitmap.width(); ++x)
            if (count(bitmap, QRect(x, 110, 1, 150), [](QRgb c) { return qGray(c) < 160; }) > 0)
                inkColumns << x;
        QVERIFY(!inkColumns.isEmpty());
        int gaps = 0;
        for (int i = 1; i < inkColumns.size(); ++i)
            gaps += inkColumns[i] - inkColumns[i - 1] > 15 ? 1 : 0;
        QVERIFY2(gaps >= 1, "the holiday list has one column only");
    }

    void lineStyleWeekdaysAreBlack()
    {
        TMonthImage image = grid(csLine, QDate(2026, 7, 1), 1400, 120);
        image.Font.Color = 0x00FF0000; // blue
        image.SundayRed = false;
        image.DrawMonth();
        const QImage &bitmap = image.Image();
        const int half = bitmap.height() / 3;
        const auto blue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80; };
        QVERIFY(count(bitmap, QRect(0, 0, 1400, half), blue) > 0);      // numbers
        QCOMPARE(count(bitmap, QRect(0, half + 6, 1400, 40), blue), 0); // day names
    }

    void holidaysFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QDate>>("dates");
        QTest::newRow("month first in any locale")
            << QByteArray("12/24/2008;X\r\n") << QStringList{u"X"_s}
            << QList<QDate>{QDate(2008, 12, 24)};
        QTest::newRow("switch to month first")
            << QByteArray("24.12.2008;A\r\n12/31/2008;B\r\n01.01.2009;C\r\n")
            << QStringList{u"A"_s, u"B"_s}
            << QList<QDate>{QDate(2008, 12, 24), QDate(2008, 12, 31)};
        QTest::newRow("no name") << QByteArray("24.12.2008\r\n") << QStringList{u"./."_s}
                                 << QList<QDate>{QDate(2008, 12, 24)};
        QTest::newRow("third field ignored")
            << QByteArray("24.12.2008;A;B\n\n") << QStringList{u"A"_s}
            << QList<QDate>{QDate(2008, 12, 24)};
        QTest::newRow("unreadable date skipped")
            << QByteArray("Weihnachten;A\r\n1.1.2009;Neujahr\r\n") << QStringList{u"Neujahr"_s}
            << QList<QDate>{QDate(2009, 1, 1)};
        QTest::newRow("long name cut")
            << QByteArray("24.12.2008;") + QByteArray(300, 'n') + "\r\n"
            << QStringList{QString(255, u'n')} << QList<QDate>{QDate(2008, 12, 24)};
    }
    void holidaysFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QList<QDate>, dates);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"holidays.txt"_s);
        QVERIFY(writeAll(path, file));
        THolyArray table{{QDate(2000, 1, 1), u"old"_s}};
        QVERIFY(LoadHolidays(path, german(), table));
        QStringList readNames;
        QList<QDate> readDates;
        for (const THoliday &h : table) {
            readNames << h.Name;
            readDates << h.Date;
        }
        QCOMPARE(readNames, names);
        QCOMPARE(readDates, dates);
    }

    // A line of 1 MB is cut while the file is read (standard error says so); its name keeps
    // 255 characters and the lines after it read as ever.
    void longHolidayLinesAreCut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"holidays.txt"_s);
        QVERIFY(writeAll(path, "24.12.2027;" + QByteArray(1024 * 1024, 'X') +
                                   "\r\n01.01.2028;Neujahr\r\n"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"holidays\\.txt: 1 lines longer than 65536 "_s));
        THolyArray table;
        QVERIFY(LoadHolidays(path, german(), table));
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.first().Name, QString(MaxHolidayNameLength, u'X'));
        QCOMPARE(table.last().Name, u"Neujahr"_s);
    }

    void missingHolidaysFileKeepsTable()
    {
        THolyArray table{{QDate(2000, 1, 1), u"old"_s}};
        QVERIFY(!LoadHolidays(u"/nonexistent/holidays.txt"_s, german(), table));
        QCOMPARE(table.size(), 1);
    }

    // The public holidays come from the rules: the shipped file is there for the user's
    // own dates and holds none.
    void shippedHolidaysFileIsEmpty()
    {
        THolyArray table{{QDate(2000, 1, 1), u"old"_s}};
        QVERIFY(LoadHolidays(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays.txt"), german(), table));
        QVERIFY(table.isEmpty());
    }

    void pictureEffects()
    {
        QTemporaryDir frames;
        const auto mask = [&](const QString &name, const QImage &image) {
            QVERIFY(PictureFactory::writeQt(image, frames.filePath(name + u".JPG"_s), "jpeg", 100));
        };
        QImage black(60, 40, QImage::Format_RGB32);
        black.fill(Qt::black);
        QImage white(60, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        QImage border = black;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (x < 8 || x >= 52 || y < 6 || y >= 34)
                    border.setPixel(x, y, qRgb(255, 255, 255));
        mask(u"Schwarz"_s, black);
        mask(u"Weiss"_s, white);
        mask(u"Rand"_s, border);

        const QImage picture = PictureFactory::gradient(300, 200, QColor(20, 40, 60));
        const QString folder = frames.path() + u'/';
        const std::shared_ptr<TPictureEffect> blackEffect = LoadPictureEffect(folder, u"Schwarz"_s);
        QVERIFY(blackEffect);
        QImage unchanged = picture;
        blackEffect->Apply(unchanged);
        QCOMPARE(unchanged, picture);
        QVERIFY(!LoadPictureEffect(folder, u"Gibt es nicht"_s));
        QImage missing = picture;
        ApplyPictureEffect(missing, u"Gibt es nicht"_s, folder);
        QCOMPARE(missing, picture);
        QImage whitened = picture;
        ApplyPictureEffect(whitened, u"Weiss"_s, folder);
        QCOMPARE(whitened.pixel(150, 100), qRgb(255, 255, 255));
        QCOMPARE(whitened.pixel(3, 3), qRgb(255, 255, 255));
        const std::shared_ptr<TPictureEffect> borderEffect = LoadPictureEffect(folder, u"Rand"_s);
        QVERIFY(borderEffect);
        QImage framed = picture;
        borderEffect->Apply(framed);
        QCOMPARE(framed.pixel(2, 100), qRgb(255, 255, 255));
        QCOMPARE(framed.pixel(150, 100), picture.pixel(150, 100));
        // A name reaching out of the frames folder finds no mask.
        QVERIFY(EffectMaskFile(folder, u"../Rand"_s).isEmpty());
    }
};

QTEST_MAIN(TestMonthImage)
#include "tst_monthimage.moc"
