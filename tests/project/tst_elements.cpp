/*
 * Checks the element table of a fresh album and the conversion between stored colour numbers and
 * QColor. Each element test builds its own TAlbum, so a swap or type change in one does not reach
 * the next, while fonts are shared between copies of the table.
 */
#include "project/album.h"

#include <QTest>

class TestElements : public QObject {
    Q_OBJECT

private slots:
    void defaultShares()
    {
        const TAlbum album;
        QCOMPARE(album.Elements[IndexOfType(album.Elements, teImage)].Space * 100 /
                     FullElementSpace,
                 60);
        // Integer division drops the fraction, so 14 covers a share from 14 up to just under 15
        // percent.
        QCOMPARE(album.Elements[IndexOfType(album.Elements, teMonthDisplay)].Space * 100 /
                     FullElementSpace,
                 14);
    }

    void indexOfTypeFollowsReordering()
    {
        TAlbum album;
        QCOMPARE(IndexOfType(album.Elements, teTitle), 0);
        QCOMPARE(IndexOfType(album.Elements, teNone), -1);
        std::swap(album.Elements[0], album.Elements[4]);
        QCOMPARE(IndexOfType(album.Elements, teTitle), 4);
        QCOMPARE(IndexOfType(album.Elements, teImageDescr), 0);
        // This leaves a teNone entry in the table, yet a search for teNone must still give -1.
        album.Elements[1].ElType = teNone;
        QCOMPARE(IndexOfType(album.Elements, teMonthName), -1);
        QCOMPARE(IndexOfType(album.Elements, teNone), -1);
    }

    // Copies of the element array share the fonts with the project.
    void copiesShareFonts()
    {
        TAlbum album;
        TElements copy = album.Elements;
        copy[0].Name = QStringLiteral("changed");
        copy[0].Font->Font.setItalic(true);
        QVERIFY(album.Elements[0].Name != copy[0].Name);
        QVERIFY(album.Elements[0].Font->Font.italic());
    }

    void colourValues_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << qint32(0x0000FF) << QColor(255, 0, 0);
        QTest::newRow("blue") << qint32(0xFF0000) << QColor(0, 0, 255);
        // Red sits in the lowest byte: 0x336699 splits into blue 0x33, green 0x66 and red 0x99.
        QTest::newRow("mixed") << qint32(0x336699) << QColor(0x99, 0x66, 0x33);
        QTest::newRow("window text") << clWindowText << QColor(Qt::black);
        QTest::newRow("window") << qint32(0xFF000005u) << QColor(Qt::white);
    }
    void colourValues()
    {
        QFETCH(qint32, value);
        QFETCH(QColor, colour);
        QCOMPARE(colorFromValue(value), colour);
        // 0xFF000005 is negative as qint32 and is checked one way only, as plain white cannot tell
        // which value it came from.
        if (value >= 0)
            QCOMPARE(colorValueFromColor(colour), value);
    }
};

QTEST_GUILESS_MAIN(TestElements)
#include "tst_elements.moc"
