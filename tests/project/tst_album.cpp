/*
 * Checks a new album's defaults in German and in English, how its element heights are reset, and
 * that destroying it leaves no file. The tests build their albums on the stack or heap and share
 * only the language globals. Those globals must be set before an album is constructed, because
 * some defaults are fixed at that moment. Element names work differently: they are stored in
 * German and translated only when shown.
 */
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAlbum : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test, also when a check has ended the test early, so the
    // English test cannot leak its language into those that expect German defaults.
    void cleanup()
    {
        EnglishActive = false;
        CreateGlobalBabylon(QString());
    }

    void createGivesDefaults()
    {
        // Taken before construction as a lower bound for the start date; the second of slack below
        // accepts a start date cut to whole seconds.
        const QDateTime before = QDateTime::currentDateTime();
        TAlbum album;
        QVERIFY(album.Name.isEmpty());
        QVERIFY(album.FileName.isEmpty());
        QVERIFY(album.Images.isEmpty());
        QVERIFY(!album.Modified);
        QCOMPARE(album.FrameType, 0);
        QVERIFY(album.StartDate >= before.addSecs(-1));
        QCOMPARE(album.BorderLeft + album.BorderTop + album.BorderRight + album.BorderBottom, 0.0);
        QVERIFY(album.Weekday1Monday);
        QCOMPARE(album.AdText, u"www.kelvo-pictarium.de"_s);
        QVERIFY(!album.UseHolidays);
        QCOMPARE(album.IndexTitleFont->Font.family(), u"Arial"_s);
        QCOMPARE(album.IndexTitleFont->Font.pointSize(), 8);
        QCOMPARE(album.IndexTitleFont->Color, clWindowText);
        // Compares the references, not the font values: the two titles may look alike but must not
        // share one font object, or a change to one would alter the other.
        QVERIFY(album.IndexTitleFont != album.IndexTextFont);

        const QStringList names{u"Kalendertitel"_s, u"Monatsname"_s,       u"Bild"_s,
                                u"Bildtitel"_s,     u"Bildbeschreibung"_s, u"Kalender"_s};
        // In page order from top to bottom; the six heights add up to 10000, the total that the
        // reset test compares with FullElementSpace.
        const int spaces[] = {500, 500, 6000, 400, 1200, 1400};
        for (int i = 0; i < ElementCount; ++i) {
            const TCalElement &el = album.Elements[i];
            QCOMPARE(el.Name, names[i]);
            // Element types count from 1 while the array counts from 0, so the picture at index 2
            // has type 3.
            QCOMPARE(int(el.ElType), i + 1);
            QCOMPARE(el.Space, spaces[i]);
            QVERIFY(el.Checked);
            QCOMPARE(el.Font->Font.family(), u"Times Roman"_s);
            QCOMPARE(el.Font->Color, clWindowText);
        }
    }

    void englishProjectHasEnglishDefaults()
    {
        CreateGlobalBabylon(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"));
        GlobalBabylon->SetLanguage(1);
        EnglishActive = true;

        TAlbum album;
        // The default names are kept in German and shown in the program's language, so a
        // project made here reads in German when a German program opens it.
        QCOMPARE(ShownElementName(album.Elements[0]), u"Calendar title"_s);
        QCOMPARE(ShownElementName(album.Elements[5]), u"Calendar"_s);
        QCOMPARE(album.Elements[0].Name, u"Kalendertitel"_s);
        // A shown name turns back into the German one only if it is the default of the given type.
        QCOMPARE(StoredElementName(teImage, u"Picture"_s), u"Bild"_s);
        QCOMPARE(StoredElementName(teImage, u"Calendar"_s), u"Calendar"_s); // another type's
        QVERIFY(!album.Weekday1Monday);
        QCOMPARE(album.AdText, u"www.kelvo-pictarium.com"_s);
    }

    void resetRestoresHeightsKeepingOrder()
    {
        // Heights must follow the element, not its position: after the swap the calendar stands
        // first and gets 1400, the title stands last and gets 500. The unchecked element still
        // counts, so the sum is 1400 + 500 + 6000 + 400 + 1200 + 500 = 10000.
        TAlbum album;
        std::swap(album.Elements[0], album.Elements[5]);
        album.Elements[1].Checked = false;
        for (TCalElement &el : album.Elements)
            el.Space = 1000;
        const TFontRef font = album.Elements[3].Font;

        album.ResetElementSizes();
        QCOMPARE(album.Elements[0].ElType, teMonthDisplay);
        QCOMPARE(album.Elements[0].Space, 1400);
        QCOMPARE(album.Elements[5].Space, 500);
        QVERIFY(!album.Elements[1].Checked);
        QCOMPARE(album.Elements[3].Font, font);
        qint32 sum = 0;
        for (const TCalElement &el : album.Elements)
            sum += el.Space;
        QCOMPARE(sum, FullElementSpace);
    }

    // Names stored in another language match no default name and keep their heights.
    void resetKeepsForeignNames()
    {
        TAlbum album;
        // The type stays that of the picture and only the name changes, which shows that the reset
        // looks heights up by name: 5000 stays, while the untouched name beside it goes from 900
        // back to 400.
        album.Elements[2].Name = u"Picture"_s;
        album.Elements[2].Space = 5000;
        album.Elements[3].Space = 900;
        album.ResetElementSizes();
        QCOMPARE(album.Elements[2].Space, 5000);
        QCOMPARE(album.Elements[3].Space, 400);
    }

    void setDefaultElementsGivesFreshFonts()
    {
        TAlbum album;
        // Bold is set through this reference on the album's own font, so a reset that reused the
        // object would fail both checks below.
        const TFontRef old = album.Elements[0].Font;
        old->Font.setBold(true);
        album.SetDefaultElements();
        QVERIFY(album.Elements[0].Font != old);
        QVERIFY(!album.Elements[0].Font->Font.bold());
    }

    void destroyingModifiedProjectWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"unsaved.alx"_s);
        {
            // The inner block destroys the album before the file is looked for.
            auto album = std::make_unique<TAlbum>();
            album->FileName = path;
            album->Modified = true;
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestAlbum)
#include "tst_album.moc"
