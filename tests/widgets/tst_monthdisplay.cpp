// Selecting a page element by clicking its band in the preview, and resizing elements by
// dragging the edge lines of the selected one, through synthetic mouse events.
#include "project/album.h"
#include "widgets/monthdisplay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Sends a mouse event to `target` at a point given in the display's coordinates.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &displayPoint,
               Qt::MouseButtons buttons)
{
    QWidget *display = target->parentWidget() ? target->parentWidget() : target;
    const QPoint local = target == display ? displayPoint : target->mapFrom(display, displayPoint);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

int spaceSum(const TElements &elements)
{
    return std::accumulate(elements.begin(), elements.end(), 0,
                           [](int sum, const TCalElement &e) { return sum + e.Space; });
}

} // namespace

class TestMonthDisplay : public QObject {
    Q_OBJECT

    std::unique_ptr<TMonthDisplay> m_display;

    // A preview of the default page with the element at `index` selected and painted.
    TMonthDisplay &display(int selected)
    {
        m_display = std::make_unique<TMonthDisplay>();
        m_display->resize(400, 560);
        TAlbum album;
        m_display->Page().Elements = album.Elements;
        m_display->Page().ActiveArea = selected >= 0 ? album.Elements[selected].ElType : teNone;
        m_display->grab(); // paints once, which places the edge lines
        return *m_display;
    }

    const TRectL &band(int index) { return m_display->Geometry().bands[index]; }

    // Presses on a line, moves to each of `ys` and releases at the last one.
    void drag(QWidget *line, const QList<int> &ys)
    {
        const int x = line->x() + 10;
        sendMouse(line, QEvent::MouseButtonPress, QPoint(x, TMonthDisplay::EdgeY(line)),
                  Qt::LeftButton);
        for (const int y : ys)
            sendMouse(line, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
        sendMouse(line, QEvent::MouseButtonRelease, QPoint(x, ys.last()), Qt::NoButton);
    }

private slots:
    // Only the height counts: beside the paper at a band's height selects it, above the
    // first band or below the last one nothing happens; a hidden element can be chosen.
    void clickSelectsByHeight()
    {
        TMonthDisplay &d = display(-1);
        d.Page().Elements[3].Checked = false;
        QSignalSpy selected(&d, &TMonthDisplay::ElementSelected);
        const auto click = [&d](int x, int y) {
            sendMouse(&d, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton);
            sendMouse(&d, QEvent::MouseButtonRelease, QPoint(x, y), Qt::NoButton);
        };
        click(1, (band(2).Top + band(2).Bottom) / 2);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.last().at(0).toInt(), 2);
        QCOMPARE(d.Page().ActiveArea, d.Page().Elements[2].ElType);

        click(d.width() / 2, (band(3).Top + band(3).Bottom) / 2);
        QCOMPARE(selected.last().at(0).toInt(), 3);
        QCOMPARE(d.Page().ActiveArea, d.Page().Elements[3].ElType);

        click(d.width() / 2, band(0).Top - 2);
        click(d.width() / 2, band(5).Bottom + 2);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(d.Page().ActiveArea, d.Page().Elements[3].ElType);
    }

    // Moves that would leave the page or take more than the neighbour has are refused
    // while moving: no dotted line follows the pointer.
    void refusedMoves_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("topLine");
        QTest::addColumn<int>("offset"); // from the line, in pixels
        QTest::newRow("top line of the first element upwards") << 0 << true << -3;
        QTest::newRow("bottom line of the last element downwards") << 5 << false << 3;
        QTest::newRow("bottom line past the whole next element") << 2 << false << 400;
        QTest::newRow("top line below the bottom line") << 2 << true << 1000;
    }
    void refusedMoves()
    {
        QFETCH(int, selected);
        QFETCH(bool, topLine);
        QFETCH(int, offset);
        TMonthDisplay &d = display(selected);
        QWidget *line = topLine ? d.TopLine() : d.BottomLine();
        const int x = line->x() + 10;
        sendMouse(line, QEvent::MouseButtonPress, QPoint(x, TMonthDisplay::EdgeY(line)),
                  Qt::LeftButton);
        sendMouse(line, QEvent::MouseMove, QPoint(x, TMonthDisplay::EdgeY(line) + offset),
                  Qt::LeftButton);
        QCOMPARE(d.RubberBandY(), -1);
    }

    // A drag moves height between the two neighbours, reports both and keeps the sum; the
    // dotted line follows the pointer while the button is down.
    void dragKeepsTheSum()
    {
        TMonthDisplay &d = display(2); // the picture
        const TElements before = d.Page().Elements;
        QSignalSpy changes(&d, &TMonthDisplay::SpaceChanged);
        QWidget *line = d.BottomLine();
        const int edge = TMonthDisplay::EdgeY(line);
        const int x = line->x() + 10;
        sendMouse(line, QEvent::MouseButtonPress, QPoint(x, edge), Qt::LeftButton);
        sendMouse(line, QEvent::MouseMove, QPoint(x, edge - 20), Qt::LeftButton);
        QCOMPARE(d.RubberBandY(), edge - 20);
        sendMouse(line, QEvent::MouseButtonRelease, QPoint(x, edge - 20), Qt::NoButton);
        QCOMPARE(d.RubberBandY(), -1);

        const int moved = RoundHalfEven(20 * d.Geometry().pxToSpace);
        QVERIFY(moved > 0);
        QCOMPARE(d.Page().Elements[2].Space, before[2].Space - moved);
        QCOMPARE(d.Page().Elements[3].Space, before[3].Space + moved);
        QCOMPARE(spaceSum(d.Page().Elements), spaceSum(before));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0), (QList<QVariant>{2, d.Page().Elements[2].Space}));
        QCOMPARE(changes.at(1), (QList<QVariant>{3, d.Page().Elements[3].Space}));
    }

    // Released beyond the neighbour, the drag moves the neighbour's whole height and no
    // more; an element of height 0 gets height back by dragging its neighbour's edge.
    void dragClampsAndRestoresAnEmptyElement()
    {
        TMonthDisplay &d = display(2);
        const TElements before = d.Page().Elements;
        const int next = before[3].Space;
        QWidget *line = d.BottomLine();
        drag(line, {TMonthDisplay::EdgeY(line) + 1, band(5).Bottom - 2});
        QCOMPARE(d.Page().Elements[3].Space, 0);
        QCOMPARE(d.Page().Elements[2].Space, before[2].Space + next);
        QCOMPARE(spaceSum(d.Page().Elements), spaceSum(before));

        // The bottom line now lies on the empty element's band: dragging it up gives the
        // element height again.
        d.grab();
        line = d.BottomLine();
        drag(line, {TMonthDisplay::EdgeY(line) - 15});
        QVERIFY(d.Page().Elements[3].Space > 0);
        QCOMPARE(spaceSum(d.Page().Elements), spaceSum(before));
    }
};

QTEST_MAIN(TestMonthDisplay)
#include "tst_monthdisplay.moc"
