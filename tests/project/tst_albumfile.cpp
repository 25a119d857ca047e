/*
 * Checks how a TAlbum is read from and written to INI-like project files. A test typically sets
 * FileName, calls LoadFromFile or SaveToFile with a locale, and compares fields or raw bytes; the
 * tests for damaged files and long values hand bytes to LoadFromBytes instead. The locale shapes
 * the decimals and dates that are written. Loading clears Modified, and a save writes only if
 * Modified is set or its second argument is true, so tests that save set one or the other. Files
 * other than the fixture go to one temporary directory shared by the whole class.
 */
#include "project/album.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// QtTest runs the private slots as tests, in the order they are declared. A slot whose name ends
// in _data is no test of its own: it fills the table whose rows the slot of the same name then
// fetches, one run for each row.
class TestAlbumFile : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. If the directory could not be created, the failure
    // here keeps the test body from running on a useless path.
    void init() { QVERIFY(m_dir.isValid()); }

    void readsGermanExample()
    {
        TAlbum album;
        album.FileName = fixture(u"german-example.alx"_s);
        // Set so that the check after loading proves that LoadFromFile clears the mark; a new
        // album starts with it false.
        album.Modified = true;
        const TProjectFileResult result = album.LoadFromFile(german());
        QVERIFY(result.ok);
        QVERIFY(result.warning.isEmpty());
        QVERIFY(!album.Modified);

        QCOMPARE(album.Name, u"Urlaub 2024"_s);
        QCOMPARE(album.Images, QStringList({u"C:\\Bilder\\Urlaub\\Strand.jpg"_s,
                                            u"C:\\Bilder\\Urlaub\\Berge.jpg"_s}));
        QCOMPARE(album.FrameNameImages, u"Ohne Bildeffekte"_s);
        QCOMPARE(album.FrameType, 1);
        QCOMPARE(album.StartDate.date(), QDate(2024, 1, 1));
        QCOMPARE(album.BorderTop, 10.0);
        QCOMPARE(album.BorderLeft, 0.5);
        QCOMPARE(album.BorderRight, 0.5);
        QCOMPARE(album.BorderBottom, 5.0);
        QVERIFY(!album.FitImages);
        QVERIFY(album.Weekday1Monday);
        QCOMPARE(album.AdText, u"Mein Fotokalender"_s);
        QCOMPARE(album.Style, qint32(csClassic));
        QVERIFY(album.UseHolidays);
        QCOMPARE(album.IndexTitle, u"Urlaub 2024"_s);
        QCOMPARE(album.IndexText, QStringList({u"Erste Zeile"_s, u"Zweite Zeile"_s}));
        QVERIFY(album.IndexTitleFont->Font.bold());
        QVERIFY(!album.IndexTextFont->Font.bold());
        QCOMPARE(album.IndexTitleFont->Color, clWindowText);
        QCOMPARE(album.Elements[2].Name, u"Bild"_s);
        QCOMPARE(album.Elements[2].ElType, teImage);
        QCOMPARE(album.Elements[2].Space, 6000);
        QCOMPARE(album.Elements[5].Font->Font.family(), u"Times Roman"_s);
    }

    // The writer alone, from fields set by hand, must give the file byte for byte.
    void writesGermanExample()
    {
        TAlbum album;
        album.Name = u"Urlaub 2024"_s;
        album.Images = {u"C:\\Bilder\\Urlaub\\Strand.jpg"_s, u"C:\\Bilder\\Urlaub\\Berge.jpg"_s};
        album.FrameNameImages = u"Ohne Bildeffekte"_s;
        album.FrameType = 1;
        // The time of day does not reach the file, since StartDate is written as a date alone. The
        // 15:30 therefore must not disturb the comparison of bytes.
        album.StartDate = QDateTime(QDate(2024, 1, 1), QTime(15, 30));
        album.BorderTop = 10;
        album.BorderLeft = 0.5;
        album.BorderRight = 0.5;
        album.BorderBottom = 5;
        album.Weekday1Monday = true;
        album.AdText = u"Mein Fotokalender"_s;
        album.UseHolidays = true;
        album.IndexTitle = u"Urlaub 2024"_s;
        album.IndexTitleFont->Font.setBold(true);
        album.IndexText = {u"Erste Zeile"_s, u"Zweite Zeile"_s};
        album.FileName = m_dir.filePath(u"out.alx"_s);
        album.Modified = true;

        // Without the second argument this save depends on Modified being true, and success has to
        // clear it. Elements, FitImages and the remaining fonts are left as the constructor set
        // them, so a change to those defaults can break the comparison below as well.
        QVERIFY(album.SaveToFile(german()).ok);
        QVERIFY(!album.Modified);
        QCOMPARE(readAll(album.FileName), readAll(fixture(u"german-example.alx"_s)));
    }

    void roundTripsWhatItReads()
    {
        TAlbum album;
        album.FileName = fixture(u"german-example.alx"_s);
        album.LoadFromFile(german());
        album.FileName = m_dir.filePath(u"copy.alx"_s);
        // Loading has just cleared Modified, so without true here the save would report success
        // and write no file.
        QVERIFY(album.SaveToFile(german(), true).ok);
        QCOMPARE(readAll(album.FileName), readAll(fixture(u"german-example.alx"_s)));
    }

    // The marks of the month grids added later: an older file (the example) has none of
    // them and reads without; a project with them keeps them through a save.
    void gridMarksRoundTrip()
    {
        TAlbum old;
        old.FileName = fixture(u"german-example.alx"_s);
        old.LoadFromFile(german());
        QVERIFY(old.HolidayRegion.isEmpty());
        QVERIFY(old.CalendarFiles.isEmpty());
        QVERIFY(!old.WeekNumbers);
        QVERIFY(!old.MoonPhases);

        old.HolidayRegion = u"CH-ZH"_s;
        // One entry is true and one false, so a flag that is dropped or fixed to one value shows
        // up when the lists are compared. The order of the entries counts too.
        old.CalendarFiles = {{u"/home/anna/Geburtstage.ics"_s, true},
                             {u"/home/anna/Familie.ics"_s, false}};
        old.WeekNumbers = true;
        old.MoonPhases = true;
        old.FileName = m_dir.filePath(u"marks.alx"_s);
        QVERIFY(old.SaveToFile(german(), true).ok);
        TAlbum read;
        read.FileName = old.FileName;
        QVERIFY(read.LoadFromFile(german()).ok);
        QCOMPARE(read.HolidayRegion, u"CH-ZH"_s);
        QCOMPARE(read.CalendarFiles, old.CalendarFiles);
        QVERIFY(read.WeekNumbers);
        QVERIFY(read.MoonPhases);
    }

    void unmodifiedProjectIsNotWritten()
    {
        TAlbum album;
        album.FileName = m_dir.filePath(u"never.alx"_s);
        // Having nothing to save is a success and not an error, so ok alone does not tell a caller
        // that a file exists.
        QVERIFY(album.SaveToFile(german()).ok);
        QVERIFY(!QFile::exists(album.FileName));
    }

    void removedPicturesLeaveNoStaleKeys()
    {
        TAlbum album;
        album.FileName = m_dir.filePath(u"stale.alx"_s);
        album.Images = {u"/p/a.jpg"_s, u"/p/b.jpg"_s, u"/p/c.jpg"_s};
        album.Modified = true;
        QVERIFY(album.SaveToFile(german()).ok);

        // The second save goes over a file that still holds File0 to File2. The remaining picture
        // moves up to File0, and a writer that only replaced the keys it knows would leave File1
        // and File2 behind, to come back as pictures on the next load.
        album.Images = {u"/p/c.jpg"_s};
        album.Modified = true;
        QVERIFY(album.SaveToFile(german()).ok);
        const QByteArray bytes = readAll(album.FileName);
        QVERIFY(bytes.contains("File0=/p/c.jpg\r\n"));
        QVERIFY(!bytes.contains("File1"));
        QVERIFY(!bytes.contains("a.jpg"));

        album.Images.clear();
        album.Modified = true;
        QVERIFY(album.SaveToFile(german()).ok);
        // With no pictures left even the section header has to go.
        QVERIFY(!readAll(album.FileName).contains("[Images]"));

        TAlbum reread;
        reread.FileName = album.FileName;
        reread.LoadFromFile(german());
        QVERIFY(reread.Images.isEmpty());
    }

    // Picture lines count in file order; the numbers in their keys are not looked at.
    void picturesFollowLineOrder()
    {
        const QString path = m_dir.filePath(u"order.alx"_s);
        // File5 comes before File0 and stays first in the list. A line without an equals sign is
        // taken whole as a path.
        QVERIFY(writeAll(path, "[Images]\r\nFile5=/b.jpg\r\nFile0=/a.jpg\r\nnoequals.jpg\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        QCOMPARE(album.Images, QStringList({u"/b.jpg"_s, u"/a.jpg"_s, u"noequals.jpg"_s}));
    }

    void convertsEarlierVersion()
    {
        QByteArray file;
        // The earlier form holds percents and counts kinds from 0; the current one holds
        // hundredths of a percent and counts from 1. Thus 60 with Type=2 becomes 6000 with ElType
        // 3. The percents add up to 100, so the converted heights reach 10000 and no warning is
        // due.
        const int percent[] = {5, 5, 60, 4, 12, 14};
        for (int n = 0; n < 6; ++n)
            file += "[CElement" + QByteArray::number(n) +
                    "]\r\nSpace=" + QByteArray::number(percent[n]) +
                    "\r\nType=" + QByteArray::number(n) + "\r\n\r\n";
        const QString path = m_dir.filePath(u"old.alx"_s);
        QVERIFY(writeAll(path, file));

        TAlbum album;
        album.FileName = path;
        const TProjectFileResult result = album.LoadFromFile(german());
        QVERIFY(result.warning.isEmpty());
        for (int n = 0; n < 6; ++n) {
            QCOMPARE(int(album.Elements[n].ElType), n + 1);
            QCOMPARE(album.Elements[n].Space, percent[n] * 100);
        }
    }

    void warnsWhenHeightsDoNotAddUp()
    {
        TAlbum album;
        album.FileName = fixture(u"german-example.alx"_s);
        album.LoadFromFile(german());
        album.Elements[4].Space = 1190; // sum 9990
        album.FileName = m_dir.filePath(u"9990.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);

        TAlbum reread;
        reread.FileName = album.FileName;
        const TProjectFileResult result = reread.LoadFromFile(german());
        // Heights that miss the full sum give a warning beside a successful load. The stored 1190
        // is kept as it is, neither stretched to fill the page nor put back to 1200.
        QVERIFY(result.ok);
        QCOMPARE(result.warning, u"Dieses Projekt wurde mit einer früheren Version erstellt.\r"
                                 u"Die Seite wird evtl. nicht optimal genutzt."_s);
        QCOMPARE(reread.Elements[4].Space, 1190);
    }

    void fontColour_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<qint32>("colour");
        QTest::newRow("decimal") << QByteArray("255") << qint32(255);
        QTest::newRow("0x") << QByteArray("0xFF") << qint32(255);
        QTest::newRow("0X") << QByteArray("0X0000ff") << qint32(255);
        QTest::newRow("dollar") << QByteArray("$FF") << qint32(255);
        // Read as an unsigned 32-bit number, -16777208 is 0xFF000008, because 0x100000000 less
        // 16777208 gives 0xFF000008. This row and the next are thus the same colour in two
        // spellings, and the hexadecimal one must wrap to a negative qint32 instead of failing as
        // too large.
        QTest::newRow("system") << QByteArray("-16777208") << clWindowText;
        QTest::newRow("system hex") << QByteArray("$FF000008") << clWindowText;
        // Text that is no number, and an empty value, give clBlack and not the clWindowText that a
        // new album's fonts carry.
        QTest::newRow("garbage") << QByteArray("red") << clBlack;
        QTest::newRow("empty") << QByteArray("") << clBlack;
    }
    void fontColour()
    {
        QFETCH(QByteArray, stored);
        QFETCH(qint32, colour);
        const QString path = m_dir.filePath(u"colour.alx"_s);
        QVERIFY(writeAll(path, "[IndexText]\r\nFontColor=" + stored + "\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        QCOMPARE(album.IndexTextFont->Color, colour);
        // Red sits in the lowest byte, so 255 is pure red. Passed to QColor directly as an RGB
        // value, the same number would be blue.
        if (colour == 255)
            QCOMPARE(colorFromValue(colour), QColor(Qt::red));
    }

    void defaultElementColourIsWrittenAsSystemColour()
    {
        TAlbum album;
        album.FileName = m_dir.filePath(u"colour.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);
        // The system colour is stored as its signed number and not resolved to the colour of the
        // current screen. The literal also fixes the order of the keys within the section.
        QVERIFY(readAll(album.FileName)
                    .contains("[CElement0]\r\nName=Kalendertitel\r\nChecked=1\r\n"
                              "Space=500\r\nType=1\r\nFontFace=Times Roman\r\n"
                              "FontSize=8\r\nFontColor=-16777208\r\n"));
    }

    void decimalsFollowRegionalSettings_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("german") << german() << QByteArray("BorderLeft=0,5\r\n");
        QTest::newRow("english") << english() << QByteArray("BorderLeft=0.5\r\n");
    }
    void decimalsFollowRegionalSettings()
    {
        QFETCH(QLocale, locale);
        QFETCH(QByteArray, written);
        TAlbum album;
        album.BorderLeft = 0.5;
        album.BorderTop = 12.25;
        album.FileName = m_dir.filePath(u"decimal.alx"_s);
        QVERIFY(album.SaveToFile(locale, true).ok);
        QVERIFY(readAll(album.FileName).contains(written));

        TAlbum reread;
        reread.FileName = album.FileName;
        // The same locale is used for both directions here; reading under another one is left to
        // foreignRegionalSettingsKeepValues.
        reread.LoadFromFile(locale);
        QCOMPARE(reread.BorderLeft, 0.5);
        QCOMPARE(reread.BorderTop, 12.25);
    }

    // A project written under German settings keeps its date and margins wherever it is
    // opened, and so does the next save.
    void foreignRegionalSettingsKeepValues_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("en_US") << english();
        QTest::newRow("de_DE") << german();
    }
    void foreignRegionalSettingsKeepValues()
    {
        QFETCH(QLocale, locale);
        const QString path = m_dir.filePath(u"foreign.alx"_s);
        // Commas and points are mixed on purpose. Read strictly by locale, 1.125 could become 1125
        // under German settings and 0,125 could become 125 under English ones, with the mark taken
        // for a thousands separator. The date has to stay 1 March and not turn into 3 January.
        QVERIFY(writeAll(path, "[Calendar]\r\nStartDate=01.03.2024\r\nBorderTop=12,25\r\n"
                               "BorderLeft=2,5\r\nBorderRight=1.125\r\nBorderBottom=0,125\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(locale);
        QCOMPARE(album.StartDate.date(), QDate(2024, 3, 1));
        QCOMPARE(album.BorderTop, 12.25);
        QCOMPARE(album.BorderLeft, 2.5);
        QCOMPARE(album.BorderRight, 1.125);
        QCOMPARE(album.BorderBottom, 0.125);
        QVERIFY(album.UnreadValues.isEmpty());

        // The project is now written in the reader's own form, so the second load shows that
        // nothing was lost on the way through that locale.
        album.Modified = true;
        QVERIFY(album.SaveToFile(locale).ok);
        TAlbum reread;
        reread.FileName = path;
        reread.LoadFromFile(locale);
        QCOMPARE(reread.StartDate.date(), QDate(2024, 3, 1));
        QCOMPARE(reread.BorderLeft, 2.5);
    }

    // A value that no form reads takes its default and marks the project, so that the
    // file is not silently saved over; a missing key is no such loss.
    void unreadableValuesAreNoted()
    {
        const QString path = m_dir.filePath(u"unreadable.alx"_s);
        // BorderTop has a key but no text. It takes its default of 10 like a missing key and is
        // not noted, unlike the two values whose text cannot be read.
        QVERIFY(writeAll(path, "[Calendar]\r\nStartDate=im Frühling\r\nBorderLeft=viel\r\n"
                               "BorderTop=\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        QCOMPARE(album.UnreadValues, QStringList({u"StartDate"_s, u"BorderLeft"_s}));
        QCOMPARE(album.BorderLeft, 0.5);
        QCOMPARE(album.BorderTop, 10.0);
        album.Modified = true;
        // A successful save empties the list, as the file then holds the values now in use and the
        // old text is gone.
        QVERIFY(album.SaveToFile(german()).ok);
        QVERIFY(album.UnreadValues.isEmpty());
    }

    // A file that ends early lacks parts every project file holds, and they are named;
    // control bytes after a project's first lines make it no project at all.
    void damagedFilesAreRecognised_data()
    {
        QTest::addColumn<int>("keep"); // bytes of a saved project kept; -1 all
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<bool>("project");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("whole") << -1 << QByteArray() << true << QStringList();
        // The Calendar section survives the cut but lacks a key, so the entry names section and
        // key. Sections that are absent altogether are listed by their name alone.
        QTest::newRow("cut in the calendar section")
            << 120 << QByteArray() << true
            << QStringList({u"Calendar/UseHolidays"_s, u"IndexTitle"_s, u"IndexText"_s,
                            u"CElement0"_s, u"CElement1"_s, u"CElement2"_s, u"CElement3"_s,
                            u"CElement4"_s, u"CElement5"_s});
        // The length is given because the data contains a zero byte; taken as a C string it would
        // end after two bytes.
        QTest::newRow("random bytes after the header")
            << 40 << QByteArray("\x13\x97\0\xfe\x01garbage", 13) << false << QStringList();
    }
    void damagedFilesAreRecognised()
    {
        QFETCH(int, keep);
        QFETCH(QByteArray, appended);
        QFETCH(bool, project);
        QFETCH(QStringList, missing);
        TAlbum saved;
        saved.Name = u"Ganz"_s;
        saved.Images = {u"/tmp/a.jpg"_s};
        QByteArray bytes = saved.ToBytes(german());
        // The cut comes before the append, so the stray bytes land right behind the part that was
        // kept.
        if (keep >= 0)
            bytes.truncate(keep);
        bytes += appended;
        TAlbum album;
        const TProjectFileResult result = album.LoadFromBytes(bytes, german());
        QCOMPARE(result.projectSections, project);
        QCOMPARE(result.missingParts, missing);
    }

    // Values no page can have read as out of range: the default, noted like an unreadable
    // value. (They overflowed integers before.)
    void extremeValuesTakeDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("noted");
        // This is the largest qint32, so adding any other height to it would overflow.
        QTest::newRow("huge height")
            << QByteArray("[CElement2]\r\nSpace=2147483647\r\nType=3\r\n") << u"CElement2/Space"_s;
        // Type=0 belongs to the earlier form, whose heights are multiplied by 100. This row
        // therefore covers the conversion, where the product would no longer fit into 32 bits.
        QTest::newRow("huge height, old file")
            << QByteArray("[CElement0]\r\nSpace=2147483647\r\nType=0\r\n") << u"CElement0/Space"_s;
        // 1e308 is still a finite double, so a test for infinity alone would let it through; the
        // next row covers infinity itself.
        QTest::newRow("huge margin")
            << QByteArray("[Calendar]\r\nBorderLeft=1e308\r\n") << u"BorderLeft"_s;
        QTest::newRow("infinite margin")
            << QByteArray("[Calendar]\r\nBorderTop=inf\r\n") << u"BorderTop"_s;
    }
    void extremeValuesTakeDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, noted);
        const QString path = m_dir.filePath(u"extrem.alx"_s);
        QVERIFY(writeAll(path, content));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(english());
        QVERIFY2(album.UnreadValues.contains(noted), qPrintable(album.UnreadValues.join(u',')));
        // Both margins are checked in every row: the bad one must fall back to its default, and
        // the one missing from the file takes its default anyway.
        QVERIFY(album.BorderLeft == 0.5 && album.BorderTop == 10);
        for (const TCalElement &element : album.Elements)
            QVERIFY(element.Space >= 0 && element.Space <= 1000000);
    }

    void datesKeepFourDigitYears()
    {
        TAlbum album;
        album.StartDate = QDateTime(QDate(1999, 12, 1), QTime(8, 0));
        album.FileName = m_dir.filePath(u"date.alx"_s);
        // The usual short date of these locales has a two-digit year, which would leave 1999 and
        // 2099 looking alike. The century is therefore written out, while order and separators
        // stay those of the locale.
        QVERIFY(album.SaveToFile(german(), true).ok);
        QVERIFY(readAll(album.FileName).contains("StartDate=01.12.1999\r\n"));
        QVERIFY(album.SaveToFile(english(), true).ok);
        QVERIFY(readAll(album.FileName).contains("StartDate=12/1/1999\r\n"));

        TAlbum reread;
        reread.FileName = album.FileName;
        reread.LoadFromFile(english());
        // The 8:00 set above is not stored, so a date that has been read back starts at midnight.
        QCOMPARE(reread.StartDate, QDateTime(QDate(1999, 12, 1), QTime(0, 0)));
    }

    void frontPageText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("lines");
        // A marker ends a line instead of separating two, so a final one adds no empty line, and
        // text without it still counts as a line. Only the upper case spelling is a marker; the
        // lower case one stays part of the text.
        QTest::newRow("two lines") << QByteArray("A<BR>B<BR>") << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("no final break") << QByteArray("A<BR>B") << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("empty line kept")
            << QByteArray("A<BR><BR>B<BR>") << QStringList{u"A"_s, QString(), u"B"_s};
        QTest::newRow("lower case marker") << QByteArray("A<br>B<BR>") << QStringList{u"A<br>B"_s};
        QTest::newRow("empty") << QByteArray("") << QStringList{};
    }
    void frontPageText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, lines);
        const QString path = m_dir.filePath(u"text.alx"_s);
        // The lines that fill IndexText are stored under Text in the IndexTitle section. The
        // IndexText section exists as well, but fontColour uses it for the font of that text.
        QVERIFY(writeAll(path, "[IndexTitle]\r\nText=" + stored + "\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        QCOMPARE(album.IndexText, lines);
    }

    // Windows INI rules: case-insensitive names, first section and first key win, the
    // end-of-file character and lines before the first section are ignored.
    void iniLookupRules()
    {
        const QString path = m_dir.filePath(u"rules.alx"_s);
        // Three lines offer a name, and the one in the first album section wins. The lower case
        // frametype is still found, $1 counts as true for FitImages, and 2x is not accepted as a
        // number, which leaves Style at csClassic.
        QVERIFY(writeAll(path, "Name=before any section\r\n"
                               "[album]\r\nNAME=First\r\nName=Second\r\n\r\n"
                               "[Album]\r\nName=Third\r\n"
                               "[CALENDAR]\r\nframetype=2\r\nFitImages=$1\r\nStyle=2x\r\n"
                               "\x1a\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        QCOMPARE(album.Name, u"First"_s);
        QCOMPARE(album.FrameType, 2);
        QVERIFY(album.FitImages);
        QCOMPARE(album.Style, qint32(csClassic));
    }

    void missingFileGivesDefaults()
    {
        TAlbum album;
        album.FileName = m_dir.filePath(u"nowhere/missing.alx"_s);
        const TProjectFileResult result = album.LoadFromFile(german());
        // A missing file is no error. The values below come from the loader and differ from those
        // of a new album, which has an empty Name, margins of 0 and UseHolidays false. Changing
        // defaults in one place therefore does not change the other.
        QVERIFY(result.ok);
        QVERIFY(result.warning.isEmpty());
        QCOMPARE(album.Name, u"unbenannt"_s);
        QCOMPARE(album.IndexTitle, u"unbenannt"_s);
        QVERIFY(album.Images.isEmpty());
        QCOMPARE(album.BorderTop, 10.0);
        QCOMPARE(album.BorderBottom, 5.0);
        QVERIFY(album.UseHolidays);
        QCOMPARE(album.Elements[2].Space, 6000);
        QCOMPARE(album.FileName, m_dir.filePath(u"nowhere/missing.alx"_s));
    }

    void unreadableFileIsAnError()
    {
        TAlbum album;
        // Opening a directory as a file fails although the path exists, which keeps this case
        // apart from the missing file above.
        album.FileName = m_dir.path(); // exists, but is no readable file
        const TProjectFileResult result = album.LoadFromFile(german());
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }

    void failedSaveKeepsProjectModified()
    {
        TAlbum album;
        // The save does not create missing folders, so it fails here. Modified has to survive, or
        // a later save without the second argument would skip the unsaved work.
        album.FileName = m_dir.filePath(u"no/such/folder/x.alx"_s);
        album.Modified = true;
        const TProjectFileResult result = album.SaveToFile(german());
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(album.Modified);
    }

    void textsOutsideWindows1252Survive()
    {
        TAlbum album;
        // Neither the Polish nor the Japanese letters all fit into Windows-1252, so a writer tied
        // to that code page would lose some of them. Only the round trip is checked here, not the
        // encoding chosen.
        album.Name = u"Wrocław 東京"_s;
        album.Images = {u"/Bilder/Łódź/zdjęcie.jpg"_s};
        album.FileName = m_dir.filePath(u"unicode.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);

        TAlbum reread;
        reread.FileName = album.FileName;
        reread.LoadFromFile(german());
        QCOMPARE(reread.Name, album.Name);
        QCOMPARE(reread.Images, album.Images);
    }

    void windows1252TextsStayWindows1252()
    {
        TAlbum album;
        album.Name = u"Grüße €"_s;
        album.FileName = m_dir.filePath(u"ansi.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);
        // Each special character takes one byte: FC, DF and 80. The literal is split after \xdf
        // because the following e is a hexadecimal digit and would be read as part of the escape.
        // Matching from the first byte also rules out a byte order mark.
        QVERIFY(readAll(album.FileName)
                    .startsWith("[Album]\r\nName=Gr\xfc\xdf"
                                "e \x80\r\n"));

        TAlbum reread;
        reread.FileName = album.FileName;
        reread.LoadFromFile(german());
        QCOMPARE(reread.Name, album.Name);
    }

    // A line break in a value would end the line early and could plant keys in the file.
    void lineBreaksCannotInjectKeys()
    {
        TAlbum album;
        // Written as it stands, this name would add an Images section with one picture. Each pair
        // of carriage return and line feed has to become a single space, which keeps the whole
        // text on the Name line.
        album.Name = u"Ferien\r\n[Images]\r\nFile0=/etc/passwd"_s;
        album.FileName = m_dir.filePath(u"inject.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);

        TAlbum reread;
        reread.FileName = album.FileName;
        reread.LoadFromFile(german());
        QVERIFY(reread.Images.isEmpty());
        QCOMPARE(reread.Name, u"Ferien [Images] File0=/etc/passwd"_s);
    }

    // Values beyond what a project keeps are cut while the file is read, never inside a
    // character, and standard error says so: names and titles at 255 characters, other
    // texts at 64 KB.
    void longValuesAreCut_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        const QByteArray mega(1024 * 1024, 'N');
        QTest::newRow("name of 1 MB") << "Name=" + mega << QString(255, u'N');
        // 254 letters and then characters of two UTF-16 units: the 255th unit would split one.
        QTest::newRow("name split inside a surrogate pair")
            << "Name=" + QByteArray(254, 'a') + QByteArray("\xF0\x9F\x98\x80").repeated(300000)
            << QString(254, u'a');
        // A run of lone E4 bytes is not valid UTF-8, so it is read as Windows-1252, where each
        // byte is one letter. The limit counts characters, hence 255 of them.
        QTest::newRow("Windows-1252 name")
            << "Name=" + QByteArray(1024 * 1024, '\xE4') << QString(255, u'\u00e4');
        QTest::newRow("advertising text of 1 MB") << "Ad=" + mega << QString(64 * 1024, u'N');
    }
    void longValuesAreCut()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        // The advertising text belongs to the Calendar section and the name to the Album section;
        // under the wrong header the key would not be found.
        const QByteArray section = line.startsWith("Ad=") ? "[Calendar]" : "[Album]";
        TAlbum album;
        // No file is opened here. The name serves to identify the project in the warning, which
        // the pattern below looks for.
        album.FileName = u"long.alx"_s;
        // This has to come before the load that causes the message. QtTest also fails the test if
        // the message never arrives, so the warning itself is checked too.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"long\\.alx: values longer .* cut: "_s));
        album.LoadFromBytes(section + "\r\n" + line + "\r\n[Images]\r\nFile0=/a.jpg\r\n", german());
        QCOMPARE(line.startsWith("Ad=") ? album.AdText : album.Name, expected);
        QCOMPARE(album.Images, QStringList{u"/a.jpg"_s}); // the lines after it read as ever
    }

    // Every kind stays on the page exactly once, whatever a damaged file says.
    void damagedElementTypesAreRepaired()
    {
        const QString path = m_dir.filePath(u"types.alx"_s);
        // Kind 3 is claimed twice, 99 is no kind at all, and slots 3 to 5 are missing. The first
        // claim stands, so slot 0 stays the image, and the other slots have to share out the
        // remaining kinds.
        QVERIFY(writeAll(path, "[CElement0]\r\nType=3\r\nSpace=-5\r\n"
                               "[CElement1]\r\nType=3\r\n"
                               "[CElement2]\r\nType=99\r\n"));
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        QSet<int> kinds;
        for (const TCalElement &el : album.Elements)
            kinds.insert(el.ElType);
        // Six slots can only yield six different kinds if none occurs twice, so comparing the sets
        // proves both that nothing is missing and that nothing is repeated.
        QCOMPARE(kinds, QSet<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(album.Elements[0].ElType, teImage);
        // A negative height becomes 0 and not the default of 6000.
        QCOMPARE(album.Elements[0].Space, 0);
    }

private:
    // Lives as long as the test object, and its contents are deleted with it. Tests and data rows
    // that use the same file name find the file of an earlier run there, so each has to write its
    // own before it reads.
    QTemporaryDir m_dir;
};

// Starts a QCoreApplication without a GUI, so the tests need no display. The moc include that
// follows is required because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestAlbumFile)
#include "tst_albumfile.moc"
