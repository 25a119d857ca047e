// Outside texts shown and printed as they read: direction controls dropped from what is
// drawn, control characters escaped on the terminal.
#include "common/textsafety.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestTextSafety : public QObject {
    Q_OBJECT

private slots:
    void directionControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        // U+202E turns the text after it around, so this name would be displayed as
        // "Urlaubexe.jpg" although it ends in .exe.
        QTest::newRow("right-to-left override") << u"Urlaub\u202Egpj.exe"_s << u"Urlaubgpj.exe"_s;
        // With the row above, this covers the whole run from U+202A to U+202E.
        QTest::newRow("embeddings and their end") << u"\u202Aa\u202Bb\u202Cc\u202Dd"_s << u"abcd"_s;
        QTest::newRow("isolates") << u"\u2066x\u2067y\u2068z\u2069"_s << u"xyz"_s;
        // Right-to-left scripts and the marks that only steer neutral characters stay.
        QTest::newRow("Hebrew") << u"\u05E9\u05DC\u05D5\u05DD"_s << u"\u05E9\u05DC\u05D5\u05DD"_s;
        QTest::newRow("marks") << u"a\u200Fb\u200Ec"_s << u"a\u200Fb\u200Ec"_s;
        QTest::newRow("plain") << u"Oma (80)"_s << u"Oma (80)"_s;
    }
    void directionControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        QCOMPARE(WithoutDirectionControls(text), drawn);
    }

    void terminal_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");
        // Only the escape byte is replaced, by a backslash, an x and two uppercase hex digits;
        // "[31m" stays as harmless text.
        QTest::newRow("escape sequence") << QByteArray("a\x1b[31mb") << QByteArray("a\\x1B[31mb");
        // The length is given because QByteArray would otherwise stop at the zero byte and hold
        // just "a".
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QByteArray("a\\x00b");
        QTest::newRow("carriage return and delete")
            << QByteArray("x\ry\x7f") << QByteArray("x\\x0Dy\\x7F");
        // The bytes C2 9B are one character, U+009B, and are escaped as one with four digits. The
        // literal is split because "\x9b2" would be read as a single hex escape.
        QTest::newRow("C1 control sequence introducer") << QByteArray("a\xc2\x9b"
                                                                      "2J")
                                                        << QByteArray("a\\u009B2J");
        QTest::newRow("lines and tabs stay") << QByteArray("a\tb\nc\n") << QByteArray("a\tb\nc\n");
        // The bytes 9F and 80 inside these characters would be C1 controls if taken singly, so the
        // text must be judged by characters. The last one is U+202E: it is dropped for drawing but
        // stays here.
        QTest::newRow("other characters stay") << QByteArray("Gr\xc3\xbc\xc3\x9f\xe2\x80\xae")
                                               << QByteArray("Gr\xc3\xbc\xc3\x9f\xe2\x80\xae");
    }
    void terminal()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        QCOMPARE(EscapedForTerminal(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestTextSafety)
#include "tst_textsafety.moc"
