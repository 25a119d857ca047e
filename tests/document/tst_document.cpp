// The calendar document without any window: every change is one undo step that restores
// the exact project, the modified state follows the saved point of the undo stack, and
// the end of the period is kept in the project file.
#include "common/regionalformat.h"
#include "document/calendardocument.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/picturefactory.h"
#include "testsupport.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"
#include "thumbs/thumblist.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

using Change = std::function<void(TCalendarDocument &)>;

// What a document holds that a user can see or save: the project file's bytes and the
// motives of the grid with their texts.
QByteArray state(const TCalendarDocument &document)
{
    QByteArray bytes = document.album().ToBytes(german());
    for (int i = 0; i < document.motiveCount(); ++i) {
        const TMotive motive = document.motive(i);
        bytes += '\n' + document.motiveList()->Thumbs(i)->FileName.toUtf8() + '|' +
                 motive.title.toUtf8() + '|' + motive.description.join(u'/').toUtf8();
    }
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestDocument : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;
    QTemporaryDir m_pictures;
    QStringList m_files;

    // A saved project of four motives, opened.
    void open(TCalendarDocument &document, const QString &fileName)
    {
        TAlbum album;
        album.Name = u"Reise"_s;
        album.Images = m_files;
        album.StartDate = QDateTime(QDate(2027, 3, 1), QTime(0, 0));
        album.BorderTop = 10;
        album.FileName = fileName;
        QVERIFY(album.SaveToFile(german(), true).ok);
        TAlbum read;
        read.FileName = fileName;
        QVERIFY(read.LoadFromFile(german()).ok);
        document.openProject(std::move(read));
        QCOMPARE(document.motiveCount(), 4);
        QVERIFY(!document.isModified());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        RegionalFormat::setStartupLocale(german());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        for (const QString &name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s}) {
            const QString path = m_pictures.filePath(name);
            PictureFactory::writeQt(PictureFactory::gradient(40, 30, Qt::darkCyan), path, "jpeg");
            m_files << path;
        }
    }

    // Each change: undo gives back the exact project, redo repeats it, and undoing to
    // the saved state clears the modified mark.
    void undoAndRedo_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("stepName");
        QTest::newRow("margin") << Change([](TCalendarDocument &d) {
            QVERIFY(d.setMargin(TMarginSide::Top, 12.5));
        }) << u"Rand oben"_s;
        QTest::newRow("element moved") << Change([](TCalendarDocument &d) { d.moveElement(0, 1); })
                                       << u"Element verschieben"_s;
        QTest::newRow("motive removed")
            << Change([](TCalendarDocument &d) { d.removeMotives({1}); }) << u"Motive entfernen"_s;
        QTest::newRow("two motives reordered") << Change([](TCalendarDocument &d) {
            QCOMPARE(d.moveMotives({0, 1}, 4), 2);
        }) << u"Motive verschieben"_s;
        QTest::newRow("height dragged") << Change([](TCalendarDocument &d) {
            const TElements &e = d.album().Elements;
            d.setElementSpaces(1, e[1].Space + 300, 2, e[2].Space - 300);
        }) << u"Elementhöhe"_s;
        QTest::newRow("title typed") << Change([](TCalendarDocument &d) {
            d.setTitle(u"R"_s);
            d.setTitle(u"Re"_s);
            d.setTitle(u"Reisen"_s); // one step for the typing
        }) << u"Kalendertitel"_s;
        QTest::newRow("motive added")
            << Change([this](TCalendarDocument &d) { d.insertMotives(1, {m_files.at(3)}); })
            << u"Motive hinzufügen"_s;
    }
    void undoAndRedo()
    {
        QFETCH(Change, change);
        QFETCH(QString, stepName);
        QTemporaryDir work;
        TCalendarDocument document;
        open(document, work.filePath(u"reise.alx"_s));
        QSignalSpy modified(&document, &TCalendarDocument::modifiedChanged);
        const QByteArray before = state(document);

        change(document);
        const QByteArray after = state(document);
        QVERIFY(after != before);
        QVERIFY(document.isModified());
        QCOMPARE(document.undoStack()->count(), 1);
        QCOMPARE(document.undoStack()->undoText(), stepName);

        document.undoStack()->undo();
        QCOMPARE(state(document), before);
        QVERIFY(!document.isModified());
        document.undoStack()->redo();
        QCOMPARE(state(document), after);
        QVERIFY(document.isModified());
        QCOMPARE(modified.count(), 3);

        // Saved, then undone: modified again, and the file keeps the saved state.
        QVERIFY(document.save(german()).ok);
        const QByteArray saved = readAll(document.fileName());
        QVERIFY(!document.isModified());
        document.undoStack()->undo();
        QVERIFY(document.isModified());
        QCOMPARE(readAll(document.fileName()), saved);
        document.undoStack()->redo();
        QVERIFY(!document.isModified());
    }

    // A margin that leaves no room changes nothing and pushes no step.
    void refusedMarginChangesNothing()
    {
        QTemporaryDir work;
        TCalendarDocument document;
        open(document, work.filePath(u"reise.alx"_s));
        QVERIFY(!document.setMargin(TMarginSide::Bottom, 90));
        QVERIFY(!document.setMargin(TMarginSide::Left, -1));
        QCOMPARE(document.album().BorderBottom, 0.0);
        QCOMPARE(document.undoStack()->count(), 0);
        QVERIFY(!document.isModified());
    }

    // Texts live in the picture folder's library: a change is written there, undoing
    // writes the old text back, and neither marks the project modified.
    void motiveTextsUndoInTheLibrary()
    {
        QTemporaryDir work;
        TCalendarDocument document;
        open(document, work.filePath(u"reise.alx"_s));
        document.setMotiveTexts(2, u"Am Meer"_s, {u"Abends"_s});
        QCOMPARE(ReadLibraryTexts(m_pictures.path()).value(u"c.jpg"_s).title, u"Am Meer"_s);
        QVERIFY(!document.isModified());
        QCOMPARE(document.undoStack()->undoText(), u"Motivbeschreibung"_s);
        document.undoStack()->undo();
        QCOMPARE(document.motive(2).title, QString());
        QCOMPARE(ReadLibraryTexts(m_pictures.path()).value(u"c.jpg"_s).title, QString());
        document.undoStack()->redo();
        QCOMPARE(document.motive(2).title, u"Am Meer"_s);
        QCOMPARE(document.motive(2).description, QStringList{u"Abends"_s});
    }

    // The end of the period survives saving and opening; a file without it ends in
    // December, as files of earlier versions did.
    void periodEndIsSaved_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("pages");
        QTest::newRow("december") << int(TPeriodEnd::December) << 2;
        QTest::newRow("after the motives") << int(TPeriodEnd::AfterMotives) << 4;
        QTest::newRow("one year") << int(TPeriodEnd::OneYear) << 4;
    }
    void periodEndIsSaved()
    {
        QFETCH(int, end);
        QFETCH(int, pages);
        QTemporaryDir work;
        TCalendarDocument document;
        open(document, work.filePath(u"reise.alx"_s));
        document.setStartDate(QDate(2027, 11, 15));
        document.setPeriodEnd(TPeriodEnd(end));
        QVERIFY(document.save(german()).ok);
        const QByteArray bytes = readAll(document.fileName());
        QCOMPARE(bytes.contains("\r\nEnd="), end != int(TPeriodEnd::December));

        TAlbum read;
        read.FileName = document.fileName();
        QVERIFY(read.LoadFromFile(german()).ok);
        QCOMPARE(int(read.PeriodEnd), end);
        TCalendarDocument reopened;
        reopened.openProject(std::move(read));
        QCOMPARE(reopened.pageCount(), pages);
    }
    // The project record's modified flag says what the undo stack says: Save writes a
    // changed project only (an unchanged one leaves its file as it is), Save as always.
    void saveWritesAChangedProject()
    {
        QTemporaryDir work;
        TCalendarDocument document;
        const QString file = work.filePath(u"reise.alx"_s);
        open(document, file);
        QVERIFY(!document.album().Modified);
        QVERIFY(writeAll(file, "ein Zeichen, dass niemand schrieb"));
        QVERIFY(document.save(german()).ok);
        QCOMPARE(readAll(file), QByteArray("ein Zeichen, dass niemand schrieb"));

        document.setTitle(u"Neu"_s);
        QVERIFY(document.album().Modified);
        QVERIFY(document.save(german()).ok);
        QVERIFY(readAll(file).contains("Name=Neu"));
        QVERIFY(!document.album().Modified && !document.isModified());
        document.undoStack()->undo();
        QVERIFY(document.album().Modified);
        document.undoStack()->redo();
        QVERIFY(!document.album().Modified);

        const QString copy = work.filePath(u"kopie.alx"_s);
        QVERIFY(document.saveAs(copy, german()).ok);
        QVERIFY(readAll(copy).contains("Name=Neu"));
    }

    void fileWithoutEndEndsInDecember()
    {
        TAlbum album;
        QVERIFY(
            album.LoadFromBytes("[Calendar]\r\nStartDate=01.11.2027\r\nEnd=7\r\n", german()).ok);
        QCOMPARE(album.PeriodEnd, TPeriodEnd::December); // out of range
        QVERIFY(album.LoadFromBytes("[Album]\r\nName=Alt\r\n[Calendar]\r\nEnd=2\r\n", german()).ok);
        QCOMPARE(album.PeriodEnd, TPeriodEnd::OneYear);
        QVERIFY(album.LoadFromBytes("[Album]\r\nName=Alt\r\n", german()).ok);
        QCOMPARE(album.PeriodEnd, TPeriodEnd::December);
    }

    // A project of many motives shows at once and loads the rest between events. Whatever
    // the user does meanwhile ends as it would have on a project loaded whole.
    void largeProjectLoadsBetweenEvents_data()
    {
        QTest::addColumn<Change>("whileLoading");
        QTest::newRow("nothing") << Change([](TCalendarDocument &) {});
        QTest::newRow("texts of a motive not loaded yet")
            << Change([](TCalendarDocument &d) { d.setMotiveTexts(350, u"Spät"_s, {u"Zeile"_s}); });
        QTest::newRow("motives removed") << Change([](TCalendarDocument &d) {
            d.removeMotives({5, 390});
        });
        QTest::newRow("motives moved") << Change([](TCalendarDocument &d) {
            QCOMPARE(d.moveMotives({300, 2}, 0), 0);
        });
        QTest::newRow("a motive asked for")
            << Change([](TCalendarDocument &d) { QCOMPARE(d.motive(398).title, u"Hafen"_s); });
        QTest::newRow("project closed") << Change([](TCalendarDocument &d) { d.closeProject(); });
    }

    void largeProjectLoadsBetweenEvents()
    {
        QFETCH(Change, whileLoading);
        constexpr int kMotives = 400;
        QTemporaryDir work;
        // Each document has a folder of its own: texts set in one library do not reach
        // the other.
        const auto openLarge = [&](TCalendarDocument &document, const QString &name) {
            const QString folder = work.filePath(name);
            QVERIFY(QDir().mkpath(folder));
            TAlbum album;
            album.Name = name;
            for (int i = 0; i < kMotives; ++i) {
                const QString path = folder + u"/%1.jpg"_s.arg(i % 4);
                if (i < 4)
                    QVERIFY(PictureFactory::writeQt(
                        PictureFactory::gradient(40, 30, QColor::fromHsv(i * 60, 200, 200)), path,
                        "jpeg"));
                album.Images << path;
            }
            QVERIFY(StoreMotiveTexts(album.Images.at(2), u"Hafen"_s, {u"Abends"_s}));
            album.FileName = folder + u".alx"_s;
            QVERIFY(album.SaveToFile(german(), true).ok);
            TAlbum read;
            read.FileName = album.FileName;
            QVERIFY(read.LoadFromFile(german()).ok);
            document.openProject(std::move(read));
        };
        // The motives in page order with their texts; the folders differ.
        const auto motives = [](const TCalendarDocument &document) {
            QStringList lines;
            for (int i = 0; i < document.motiveCount(); ++i) {
                const TMotive motive = document.motive(i);
                lines << QFileInfo(motive.path).fileName() + u'|' +
                             document.motiveList()->Thumbs(i)->FileName + u'|' + motive.title +
                             u'|' + motive.description.join(u'/');
            }
            return lines;
        };
        const auto everyEntryHasItsPicture = [](const TCalendarDocument &document) {
            for (int i = 0; i < document.motiveCount(); ++i) {
                if (document.motiveList()->Thumbs(i)->Image.isNull())
                    return false;
            }
            return true;
        };

        TCalendarDocument whole;
        openLarge(whole, u"ganz"_s);
        whole.finishLoadingMotives();
        whileLoading(whole);

        TCalendarDocument document;
        QSignalSpy loading(&document, &TCalendarDocument::motivesLoading);
        openLarge(document, u"stückweise"_s);
        QCOMPARE(document.motiveCount(), kMotives);
        QVERIFY(document.isLoadingMotives());
        QVERIFY(!document.motiveList()->Thumbs(0)->Image.isNull());           // the first screen
        QVERIFY(document.motiveList()->Thumbs(kMotives - 1)->Image.isNull()); // still to come
        whileLoading(document);
        QTRY_VERIFY(!document.isLoadingMotives());
        if (document.isOpen()) {
            QVERIFY(!loading.isEmpty());
            QCOMPARE(loading.last(), (QVariantList{kMotives, kMotives}));
        }
        QCOMPARE(motives(document), motives(whole));
        QCOMPARE(document.isModified(), whole.isModified());
        QVERIFY(everyEntryHasItsPicture(whole));
        QVERIFY(everyEntryHasItsPicture(document));
        // Nothing of the first project lingers in the list of the next.
        document.openProject(TAlbum());
        QCOMPARE(document.motiveCount(), 0);
        QTest::qWait(20);
        QCOMPARE(document.motiveCount(), 0);
    }

    // Opening, closing and a new project start with an empty undo stack and no current
    // motive; the current motive stays within the motives when they go.
    void currentMotiveFollowsTheList()
    {
        QTemporaryDir work;
        TCalendarDocument document;
        open(document, work.filePath(u"reise.alx"_s));
        QCOMPARE(document.currentMotive(), -1);
        document.setCurrentMotive(3);
        QSignalSpy current(&document, &TCalendarDocument::currentMotiveChanged);
        document.removeMotives({2, 3});
        QCOMPARE(document.currentMotive(), 1);
        QCOMPARE(current.count(), 1);
        document.setCurrentMotive(10);
        QCOMPARE(document.currentMotive(), 1);
        document.newProject(u"Neu"_s);
        QCOMPARE(document.currentMotive(), -1);
        QCOMPARE(document.undoStack()->count(), 0);
        QVERIFY(!document.isModified());
        document.closeProject();
        QVERIFY(!document.isOpen());
        document.setTitle(u"ohne Projekt"_s); // nothing to change
        QCOMPARE(document.undoStack()->count(), 0);
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
