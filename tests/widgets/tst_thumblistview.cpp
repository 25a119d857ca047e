// The thumbnail grid driven as a user drives it: layout, texts, selection by mouse and
// keyboard, reordering by dragging, and the release of thumbnails that scrolled away.
#include "support/dragdrop.h"
#include "support/picturefactory.h"
#include "widgets/thumbcelltexts.h"
#include "widgets/thumblistview.h"

#include <QHelpEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// A folder of `count` small pictures named p00.jpg, p01.jpg, ...
void writePictures(const QTemporaryDir &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString name = u"p%1.jpg"_s.arg(i, 2, 10, QChar(u'0'));
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(96, 64, QColor(i * 4, 90, 200)),
                                        dir.filePath(name), "jpeg"));
    }
}

// Opens a folder in the grid and waits for its scan.
bool openAndWait(TThumbListView &view, const QString &folder)
{
    view.OpenFolder(folder);
    return QTest::qWaitFor([&] { return !view.Scanning(); }, 20000);
}

// Gives the grid a client area of exactly this width.
void setClientWidth(TThumbListView &view, int width, int height = 400)
{
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.show(); // a hidden widget lays out its viewport only when shown
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resize(width, height);
    view.resize(width + (view.width() - view.viewport()->width()), height);
    view.UpdateLayout();
}

QPoint centreOf(const TThumbListView &view, int index)
{
    return view.CellRect(index).center();
}

void click(TThumbListView &view, int index, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, centreOf(view, index));
}

QList<int> indexesOf(const TThumbListView &view)
{
    return view.SelectedIndexes();
}

// The names in the order the grid shows them.
QStringList shownNames(const TThumbListView &view)
{
    QStringList names;
    for (int i = 0; i < view.Count(); ++i)
        names << view.Thumbs(i)->FileName;
    return names;
}

// Drops the grid's own selection before the cell under `point`.
bool dropOwn(TThumbListView &view, const QPoint &point)
{
    std::unique_ptr<QMimeData> data(view.SelectionMimeData());
    return dragAndDrop(&view, data.get(), point);
}

} // namespace

class TestThumbListView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        writePictures(m_dir, 13);
    }

    // 13 entries in a client area 500 pixels wide: 4 columns of 102 pixels in 4 rows; with
    // descriptions the cells are 256 pixels wide, so one column of 13 rows.
    void layout_data()
    {
        QTest::addColumn<bool>("descriptions");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("names and sizes") << false << 4 << 4 << 102;
        QTest::newRow("with descriptions") << true << 1 << 13 << 256;
    }
    void layout()
    {
        QFETCH(bool, descriptions);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, columnWidth);
        TThumbListView view;
        TDisplayOptions options{doFileName, doImageSize};
        if (descriptions)
            options << doDescr;
        view.SetDisplayOptions(options);
        setClientWidth(view, 500);
        QVERIFY(openAndWait(view, m_dir.path()));
        QCOMPARE(view.Count(), 13);
        QCOMPARE(view.ColCount(), columns);
        QCOMPARE(view.RowCount(), rows);
        QCOMPARE(view.CellSize().width(), columnWidth);
        QCOMPARE(view.CellSize().height(), 102 + 2 * view.fontMetrics().height());
        // The free cell after the last entry counts as a place to drop; beyond it nothing.
        QCOMPARE(view.ItemAt(view.CellRect(12).center()), 12);
        if (columns > 1) {
            QCOMPARE(view.ItemAt(view.CellRect(13).center()), 13);
            QCOMPARE(view.ItemAt(view.CellRect(14).center()), -1);
        }
        // Painting a screen of cells decodes their thumbnails from the library.
        QTRY_VERIFY(!view.Thumbs(0)->Image.isNull());
    }

    void cellTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << u"1023 Bytes"_s;
        QTest::newRow("1024") << qint64(1024) << u"1 KB"_s;
        QTest::newRow("1500000") << qint64(1500000) << u"1464 KB"_s;
    }
    void cellTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ThumbFileSizeText(bytes), text);
    }

    void shortening()
    {
        const QFontMetrics metrics(QFont(u"DejaVu Sans"_s, 9));
        QCOMPARE(ShortenToWidth(u"IMG.jpg"_s, metrics, 200), u"IMG.jpg"_s);
        const QString shortened = ShortenToWidth(u"Sonnenuntergang am Meer.jpg"_s, metrics, 80);
        QVERIFY(shortened.endsWith(u"..."_s));
        QVERIFY(metrics.horizontalAdvance(shortened) < 78);
        // One character more would not fit.
        const QString longer =
            u"Sonnenuntergang am Meer.jpg"_s.left(shortened.size() - 2) + u"..."_s;
        QVERIFY(metrics.horizontalAdvance(longer) >= 78);
    }

    // Clicks, Shift and Ctrl clicks, a click on the free cell, and the keyboard.
    void mouseAndKeyboardSelection()
    {
        TThumbListView view;
        view.SetDisplayOptions({doFileName});
        setClientWidth(view, 500);
        QVERIFY(openAndWait(view, m_dir.path()));

        click(view, 2);
        QCOMPARE(view.ItemIndex(), 2);
        click(view, 6, Qt::ShiftModifier);
        QCOMPARE(indexesOf(view), (QList<int>{2, 3, 4, 5, 6}));
        click(view, 4, Qt::ControlModifier);
        QCOMPARE(indexesOf(view), (QList<int>{2, 3, 5, 6}));
        QCOMPARE(view.SelCount(), 4);

        click(view, 13); // the free cell after the last entry
        QCOMPARE(view.SelCount(), 0);
        QCOMPARE(view.ItemIndex(), -1);

        view.setFocus();
        view.Select(5);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.ItemIndex(), 6);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier); // 4 columns: to 10
        QCOMPARE(view.ItemIndex(), 10);
        QCOMPARE(indexesOf(view), (QList<int>{6, 7, 8, 9, 10}));
        QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(indexesOf(view), (QList<int>{6, 7, 8, 9}));
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(indexesOf(view), QList<int>{12});
        QTest::keyClick(&view, Qt::Key_Down); // past the last entry: nothing moves
        QCOMPARE(view.ItemIndex(), 12);
        QTest::keyClick(&view, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(view.SelCount(), 13);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(indexesOf(view), QList<int>{1});
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.SelCount(), 13);

        QSignalSpy deletes(&view, &TThumbListView::delKeyPressed);
        QSignalSpy opens(&view, &TThumbListView::doubleClicked);
        QTest::keyClick(&view, Qt::Key_Delete);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(opens.size(), 1);
    }

    // Own entries dropped within the grid go to the owner (the motives page reorders the
    // project): the index they fall before, never where they already stand. The grid itself
    // keeps its order.
    void ownDropsGoToTheOwner()
    {
        TThumbListView view;
        view.SetDisplayOptions({doFileName});
        view.ForwardOwnDrops = true;
        setClientWidth(view, 500);
        QVERIFY(openAndWait(view, m_dir.path()));
        const QStringList start = shownNames(view);
        QSignalSpy dropped(&view, &TThumbListView::entriesDropped);

        view.Select(5);
        QVERIFY(!dropOwn(view, centreOf(view, 5))); // onto itself
        QVERIFY(!dropOwn(view, centreOf(view, 6))); // before the next one
        QVERIFY(dropped.isEmpty());
        QVERIFY(dropOwn(view, centreOf(view, 1)));
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.at(0).at(0).toInt(), 1);
        QCOMPARE(view.DropIndex(), -1);
        QCOMPARE(shownNames(view), start);
    }

    // Without forwarding, own drags are refused; files dropped
    // from elsewhere go to filesDropped with the index they fell on.
    void dropsFromOutside()
    {
        TThumbListView view;
        view.SetDisplayOptions({doFileName});
        setClientWidth(view, 500);
        QVERIFY(openAndWait(view, m_dir.path()));
        view.Select(3);
        QVERIFY(!dropOwn(view, centreOf(view, 0)));

        view.AcceptFileDrops = true;
        QSignalSpy dropped(&view, &TThumbListView::filesDropped);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_dir.filePath(u"p01.jpg"_s)),
                      QUrl(u"https://example.com/x.jpg"_s)});
        QVERIFY(dragAndDrop(&view, &data, centreOf(view, 2)));
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.at(0).at(0).toStringList(), QStringList{m_dir.filePath(u"p01.jpg"_s)});
        QCOMPARE(dropped.at(0).at(1).toInt(), 2);

        // A drag out of the grid carries the files.
        view.OLEDragDrop = true;
        std::unique_ptr<QMimeData> out(view.SelectionMimeData());
        QCOMPARE(out->urls(),
                 QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath(view.Thumbs(3)->FileName))});
    }

    // F5 after a picture file was replaced: the new thumbnail and size, the same texts.
    void refreshKeepsTexts()
    {
        QTemporaryDir dir;
        writePictures(dir, 2);
        TThumbListView view;
        view.SetSortOrder(soFileName);
        setClientWidth(view, 500);
        QVERIFY(openAndWait(view, dir.path()));
        view.Select(1);
        TThumb *thumb = view.Thumbs(1);
        thumb->Title = u"Am Strand"_s;
        thumb->Owner->UpdateThumb(*thumb);
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(300, 100, Qt::green),
                                        dir.filePath(thumb->FileName), "jpeg"));
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_F5);
        QCOMPARE(QSize(thumb->Width, thumb->Height), QSize(300, 100));
        QCOMPARE(thumb->Title, u"Am Strand"_s);
        QVERIFY(thumb->Image.isNull() || thumb->Image.width() == 80);
        view.OpenFolder(dir.path()); // and so it is stored
        QTRY_VERIFY(!view.Scanning());
        QCOMPARE(view.Thumbs(1)->Width, 300);
        QCOMPARE(view.Thumbs(1)->Title, u"Am Strand"_s);
    }

    // A camera's name from the file is not the description and does not print: the cell's
    // description box leaves it out, the tooltip names it as coming from the file.
    void fileNoticeIsNoDescription()
    {
        QTemporaryDir dir;
        writePictures(dir, 1);
        TThumbListView view;
        view.SetDisplayOptions({doFileName, doImageSize, doDescr});
        setClientWidth(view, 500);
        QVERIFY(openAndWait(view, dir.path()));
        TThumb *thumb = view.Thumbs(0);
        thumb->Description.reset();
        thumb->Notice.clear();
        const QImage without = view.viewport()->grab().toImage();
        thumb->Notice = u"Canon EOS 350D DIGITAL"_s;
        view.viewport()->update();
        QCOMPARE(view.viewport()->grab().toImage(), without);
        thumb->Description = QStringList{u"Am Strand"_s};
        view.viewport()->update();
        QVERIFY(view.viewport()->grab().toImage() != without);

        QHelpEvent tip(QEvent::ToolTip, centreOf(view, 0),
                       view.viewport()->mapToGlobal(centreOf(view, 0)));
        QCoreApplication::sendEvent(view.viewport(), &tip);
        QVERIFY2(QToolTip::text().contains(
                     u"Aus der Bilddatei (wird nicht gedruckt): Canon EOS 350D DIGITAL"_s),
                 qPrintable(QToolTip::text()));
    }

    // While a scan fills the folder (sorted by name, so entries arrive before others), the
    // view stays at the start and the marked, focused picture stays marked and focused.
    void scanKeepsTheViewAndTheMarks()
    {
        QTemporaryDir dir;
        writePictures(dir, 40);
        TThumbListView view;
        view.SetDisplayOptions({doFileName});
        view.SetSortOrder(soFileName);
        setClientWidth(view, 500, 250);
        QString marked;
        connect(&view, &TThumbListView::listChanged, this, [&](TThumbNotifyType type, int index) {
            if (type == tnNewFile && marked.isEmpty() && view.Count() >= 3) {
                view.Select(index);
                marked = view.Thumbs(index)->FileName;
            }
        });
        QVERIFY(openAndWait(view, dir.path()));
        QCOMPARE(view.Count(), 40);
        QVERIFY(!marked.isEmpty());
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        QCOMPARE(view.Thumbs(view.ItemIndex())->FileName, marked);
        QCOMPARE(view.SelectedIndexes(), QList<int>{view.ItemIndex()});
    }

    // Scrolling through a large folder keeps about one screen of decoded thumbnails.
    void scrollingReleasesThumbnails()
    {
        QTemporaryDir dir;
        writePictures(dir, 60);
        TThumbListView view;
        view.SetDisplayOptions({doFileName});
        setClientWidth(view, 500, 250);
        QVERIFY(openAndWait(view, dir.path()));
        const auto decoded = [&] {
            int n = 0;
            for (int i = 0; i < view.Count(); ++i)
                n += view.Thumbs(i)->Image.isNull() ? 0 : 1;
            return n;
        };
        const int screen = (view.VisibleRows() + 1) * view.ColCount();
        for (int row = 0; row <= view.verticalScrollBar()->maximum(); ++row) {
            view.verticalScrollBar()->setValue(row);
            view.viewport()->repaint();
            QVERIFY2(decoded() <= 2 * screen, qPrintable(QString::number(decoded())));
        }
        QVERIFY(!view.Thumbs(view.Count() - 1)->Image.isNull());
        QVERIFY(view.Thumbs(0)->Image.isNull());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestThumbListView)
#include "tst_thumblistview.moc"
