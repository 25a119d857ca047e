// The motives page through the main window: building the grid from a project, adding
// pictures (also from read-only media), removing, reordering, dropping files, and the
// motive dialog writing titles and descriptions to the picture folder's library.
#include "app/mainform.h"
#include "app/pages/motivespage.h"
#include "calendar/motivefiles.h"
#include "dialogs/imgselform.h"
#include "dialogs/motiveform.h"
#include "document/calendardocument.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/dragdrop.h"
#include "support/pickpictures.h"
#include "support/picturefactory.h"
#include "support/scripteddialogs.h"
#include "testsupport.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"
#include "thumbs/userlibrary.h"
#include "widgets/pictureviewer.h"
#include "widgets/thumblistview.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

QString writePicture(const QString &path, QColor colour = QColor(200, 120, 40))
{
    PictureFactory::writeQt(PictureFactory::gradient(120, 80, colour), path, "jpeg");
    return QFileInfo(path).absoluteFilePath();
}

// The file names of the motive grid, in its order.
QStringList gridNames(TMainForm &form)
{
    const TThumbListView *view = form.MotivesPage()->AlbView();
    QStringList names;
    for (int i = 0; i < view->Count(); ++i)
        names << view->Thumbs(i)->FileName;
    return names;
}

// Builds the grid anew from the project's pictures, as opening the project does.
void reloadMotives(TMainForm &form)
{
    TCalendarDocument *document = form.Document();
    document->openProject(DeepCopy(document->album()));
}

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

} // namespace

class TestMotives : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
    }

    void init()
    {
        m_work = std::make_unique<QTemporaryDir>();
        m_dialogs = TScriptedDialogs();
        LastImageDir = IncludeBackslash(m_work->path());
    }

    void cleanup()
    {
        TFileSystem::WriteGate = nullptr;
        TUserLibraries::Root.clear();
        QCOMPARE(m_dialogs.unexpected, 0);
    }

    // Moving the selected pictures before a drop index.
    void moveMotives_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("drop");
        QTest::addColumn<QString>("order");
        QTest::newRow("1 onto the cell of 4") << QList<int>{1} << 4 << u"ACDBEF"_s;
        QTest::newRow("4 before 1") << QList<int>{4} << 1 << u"AEBCDF"_s;
        QTest::newRow("after the last") << QList<int>{0, 2} << 6 << u"BDEFAC"_s;
        QTest::newRow("two apart to the front") << QList<int>{3, 5} << 0 << u"DFABCE"_s;
    }
    void moveMotives()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, drop);
        QFETCH(QString, order);
        QStringList images{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s};
        MoveMotives(images, selected, drop);
        QCOMPARE(images.join(QString()), order);
    }

    // Through the grid: own cell and the next one refused; index 1 onto cell 4 ends at 3.
    void reorderByDragging()
    {
        QStringList pictures;
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
            pictures << writePicture(m_work->filePath(name + u".jpg"_s));
        TMainForm form(m_dialogs);
        openProject(form, pictures);
        TThumbListView *view = form.MotivesPage()->AlbView();
        view->resize(800, 600);
        view->Select(1);
        QVERIFY(!drop(view, 1));
        QVERIFY(!drop(view, 2));
        QVERIFY(drop(view, 4));
        QCOMPARE(fileNames(form.Document()->album().Images),
                 (QStringList{u"a.jpg"_s, u"c.jpg"_s, u"d.jpg"_s, u"b.jpg"_s, u"e.jpg"_s}));
        QCOMPARE(gridNames(form), fileNames(form.Document()->album().Images));
        QVERIFY(form.Document()->isModified());
        QCOMPARE(view->SelectedIndexes(), QList<int>{3});
    }

    // After removing, the motive that moved into the first removed place is selected (the
    // new last one when the removed ones were at the end): a second Del stays where it was.
    void removalSelectsTheNextMotive_data()
    {
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        QTest::newRow("the first") << QList<int>{0} << QStringList{u"b"_s, u"c"_s, u"d"_s} << 0;
        QTest::newRow("two in the middle") << QList<int>{1, 2} << QStringList{u"a"_s, u"d"_s} << 1;
        QTest::newRow("the last two") << QList<int>{2, 3} << QStringList{u"a"_s, u"b"_s} << 1;
    }
    void removalSelectsTheNextMotive()
    {
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, left);
        QFETCH(int, selected);
        QStringList pictures;
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
            pictures << writePicture(m_work->filePath(name + u".jpg"_s));
        TMainForm form(m_dialogs);
        openProject(form, pictures);
        TThumbListView *view = form.MotivesPage()->AlbView();
        // Marked as a user does: the first clicked (and focused), the others added.
        view->Select(removed.first());
        for (const int index : removed)
            view->SetSelected(index, true);
        form.MotivesPage()->removeSelected();
        QStringList names;
        for (const QString &name : left)
            names << name + u".jpg"_s;
        QCOMPARE(fileNames(form.Document()->album().Images), names);
        QCOMPARE(gridNames(form), names);
        QCOMPARE(view->ItemIndex(), selected);
        QCOMPARE(view->SelectedIndexes(), QList<int>{selected});
        QVERIFY(QFile::exists(pictures.first())); // the files stay

        // Undone, the removed motives come back marked, and only they: Del takes them again.
        form.Document()->undoStack()->undo();
        QCOMPARE(fileNames(form.Document()->album().Images),
                 QStringList({u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s}));
        QCOMPARE(view->SelectedIndexes(), removed);
        form.MotivesPage()->removeSelected();
        QCOMPARE(fileNames(form.Document()->album().Images), names);
    }

    // A deleted picture keeps its place and month, marked in the grid and named in one
    // message; one that cannot be decoded keeps its place; one picture twice (and two of
    // one name from two folders) shows twice. Saving keeps them all.
    void gridFollowsTheProject()
    {
        QVERIFY(QDir().mkpath(m_work->filePath(u"other"_s)));
        const QString a = writePicture(m_work->filePath(u"a.jpg"_s));
        const QString gone = writePicture(m_work->filePath(u"gone.jpg"_s));
        const QString broken = m_work->filePath(u"broken.jpg"_s);
        QVERIFY(writeAll(broken, "not a picture"));
        const QString twin = writePicture(m_work->filePath(u"other/a.jpg"_s), Qt::blue);
        TMainForm form(m_dialogs);
        QFile::remove(gone);
        openProject(form, {a, gone, broken, a, twin});
        QCOMPARE(fileNames(form.Document()->album().Images),
                 (QStringList{u"a.jpg"_s, u"gone.jpg"_s, u"broken.jpg"_s, u"a.jpg"_s, u"a.jpg"_s}));
        QCOMPARE(gridNames(form), fileNames(form.Document()->album().Images));
        QVERIFY(!form.Document()->isModified());
        TThumbListView *view = form.MotivesPage()->AlbView();
        QVERIFY(view->Thumbs(1)->Missing);
        QVERIFY(!view->Thumbs(2)->Missing); // there, but not a picture
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().startsWith(u"1 Bilder wurden nicht gefunden:"_s));
        QVERIFY(m_dialogs.told.first().contains(QDir::toNativeSeparators(gone)));
        m_dialogs.told.clear();
        QVERIFY(form.Document()->save(german()).ok);
        TAlbum saved;
        saved.FileName = form.Document()->fileName();
        QVERIFY(saved.LoadFromFile(german()).ok);
        QCOMPARE(saved.Images.at(1), QDir::toNativeSeparators(gone));
        // No motive from the program folder's own pictures.
        writePicture(ProgramDir + u"stray.jpg"_s);
        reloadMotives(form);
        QCOMPARE(form.MotivesPage()->MotiveCount(), 5);
        QFile::remove(ProgramDir + u"stray.jpg"_s);
    }

    // A moved and a renamed picture keep their months and are named after opening; saving
    // keeps both. "Bild suchen..." on the renamed one finds the moved one too: the moved
    // picture takes the texts its new folder's library has, the renamed one carries its
    // texts there. One undo step takes both back; the motive dialog offers the same.
    void missingPicturesAreFoundAgain()
    {
        const QString old = m_work->filePath(u"old"_s);
        const QString moved = m_work->filePath(u"moved"_s);
        QVERIFY(QDir().mkpath(old) && QDir().mkpath(moved));
        const QString a = writePicture(old + u"/a.jpg"_s);
        const QString b = writePicture(old + u"/b.jpg"_s, Qt::blue);
        const QString c = writePicture(old + u"/c.jpg"_s, Qt::green);
        QVERIFY(StoreMotiveTexts(a, u"Leuchtturm"_s, {u"Am Abend"_s}));
        QVERIFY(StoreMotiveTexts(b, u"Hafen"_s, {}));
        const QString renamed = moved + u"/leuchtturm.jpg"_s;
        QVERIFY(QFile::rename(a, renamed));
        QVERIFY(QFile::rename(b, moved + u"/b.jpg"_s));
        QVERIFY(StoreMotiveTexts(moved + u"/b.jpg"_s, u"Neuer Hafen"_s, {}));

        TMainForm form(m_dialogs);
        openProject(form, {a, c, b});
        TCalendarDocument *document = form.Document();
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().startsWith(u"2 Bilder wurden nicht gefunden:"_s));
        QVERIFY(m_dialogs.told.first().contains(QDir::toNativeSeparators(a)));
        QVERIFY(m_dialogs.told.first().contains(QDir::toNativeSeparators(b)));
        m_dialogs.told.clear();
        QCOMPARE(document->missingPictures().size(), 2);
        QCOMPARE(document->motive(0).title, u"Leuchtturm"_s); // kept by the old library
        QVERIFY(document->save(german()).ok);
        TAlbum saved;
        saved.FileName = document->fileName();
        QVERIFY(saved.LoadFromFile(german()).ok);
        QCOMPARE(fileNames(saved.Images), (QStringList{u"a.jpg"_s, u"c.jpg"_s, u"b.jpg"_s}));

        TThumbListView *view = form.MotivesPage()->AlbView();
        QAction *find = form.findChild<QAction *>(u"AcFindPicture"_s, Qt::FindDirectChildrenOnly);
        QVERIFY(find);
        view->Select(1);
        QVERIFY(!find->isEnabled()); // c.jpg is there
        view->Select(0);
        QVERIFY(find->isEnabled());
        QVERIFY(view->actions().contains(find)); // on the grid's context menu
        m_dialogs.fileNames << renamed;
        find->trigger();
        const QStringList found{QFileInfo(renamed).absoluteFilePath(),
                                QFileInfo(c).absoluteFilePath(),
                                QFileInfo(moved + u"/b.jpg"_s).absoluteFilePath()};
        QCOMPARE(document->album().Images, found);
        QVERIFY(document->missingPictures().isEmpty());
        QCOMPARE(document->motive(0).title, u"Leuchtturm"_s);
        QCOMPARE(document->motive(0).description, QStringList{u"Am Abend"_s});
        QCOMPARE(document->motive(2).title, u"Neuer Hafen"_s);
        QCOMPARE(ReadLibraryTexts(moved).value(u"leuchtturm.jpg"_s).title, u"Leuchtturm"_s);
        QCOMPARE(m_dialogs.told.size(), 1); // one more was found
        QVERIFY(m_dialogs.told.first().contains(u"ein weiteres fehlendes Bild"_s));
        QVERIFY(document->isModified());
        QCOMPARE(view->Thumbs(0)->FileName, u"leuchtturm.jpg"_s);
        QVERIFY(!view->Thumbs(0)->Missing);

        document->undoStack()->undo();
        QCOMPARE(fileNames(document->album().Images),
                 (QStringList{u"a.jpg"_s, u"c.jpg"_s, u"b.jpg"_s}));
        QCOMPARE(document->missingPictures().size(), 2);

        // The motive dialog shows "Bild suchen..." for a missing picture only.
        view->Select(2);
        TMotiveForm *dialog = form.MotiveForm();
        QList<bool> offered;
        QString shownName;
        m_dialogs.fileNames << moved + u"/b.jpg"_s;
        m_dialogs.run = [&](QDialog *) {
            dialog->ShowMotive();
            offered << dialog->AcFindPicture()->isVisible();
            dialog->AcFindPicture()->trigger();
            offered << dialog->AcFindPicture()->isVisible();
            shownName = dialog->Panel(0)->text();
            dialog->accept();
            return int(QDialog::Accepted);
        };
        form.MotivesPage()->describeSelected();
        QCOMPARE(offered, (QList<bool>{true, false}));
        QCOMPARE(shownName, u"b.jpg"_s);
        QCOMPARE(document->album().Images.at(2), found.at(2));
        QCOMPARE(document->missingPictures().size(), 1); // a.jpg was renamed: not found
    }

    // Adding through the picture selection dialog appends in the dialog's order.
    void addPictures()
    {
        const QString start = writePicture(m_work->filePath(u"start.jpg"_s));
        QVERIFY(QDir().mkpath(m_work->filePath(u"new"_s)));
        for (const QString &name : {u"z.jpg"_s, u"m.jpg"_s, u"k.jpg"_s})
            writePicture(m_work->filePath(u"new/"_s + name));
        TMainForm form(m_dialogs);
        openProject(form, {start});
        m_dialogs.run = [&](QDialog *dialog) {
            return PickPictures(dialog, m_work->filePath(u"new"_s), {u"z.jpg"_s, u"k.jpg"_s});
        };
        form.MotivesPage()->addPictures();
        QCOMPARE(fileNames(form.Document()->album().Images),
                 (QStringList{u"start.jpg"_s, u"k.jpg"_s, u"z.jpg"_s}));
        QCOMPARE(gridNames(form), fileNames(form.Document()->album().Images));
        QCOMPARE(LastImageDir, IncludeBackslash(m_work->filePath(u"new"_s)));
        QCOMPARE(form.ImgSelForm()->ThumbView()->Count(), 0); // closed after use
    }

    // Pictures from read-only media are copied into Images: writable copies, the same
    // file used again, a different file of the same name copied under a free name, and a
    // picture that cannot be copied reported.
    void addFromReadOnlyMedia_data()
    {
        QTest::addColumn<bool>("discWritable");
        QTest::newRow("writable disc") << true;
        // A real disc: its library is read as it is; nothing is written there.
        QTest::newRow("read-only disc") << false;
    }
    void addFromReadOnlyMedia()
    {
        QFETCH(bool, discWritable);
        const QString disc = m_work->filePath(u"disc"_s);
        QVERIFY(QDir().mkpath(disc));
        for (const QString &name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
            writePicture(disc + u'/' + name);
        QFile::setPermissions(disc + u"/a.jpg"_s, QFile::ReadOwner | QFile::ReadGroup);
        QVERIFY(QDir().mkpath(ImagesDir));
        QVERIFY(QFile::copy(disc + u"/b.jpg"_s, ImagesDir + u"b.jpg"_s)); // the same
        writePicture(ImagesDir + u"c.jpg"_s, Qt::green);                  // another
        // The disc's library names its pictures.
        for (const QString &name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
            QVERIFY(StoreMotiveTexts(disc + u'/' + name, u"Titel "_s + name, {u"Zeile"_s}));
        const QString discFolder = IncludeBackslash(disc);
        TUserLibraries::Root = m_work->filePath(u"user-libraries"_s);
        if (!discWritable)
            TFileSystem::WriteGate = [&](const QString &file) {
                return !file.startsWith(discFolder);
            };
        TMainForm form(m_dialogs);
        form.MotivesPage()->IsReadOnlyMedia = [&](const QString &folder) {
            return QDir(folder) == QDir(disc);
        };
        openProject(form, {});
        m_dialogs.run = [&](QDialog *dialog) {
            return PickPictures(dialog, disc, {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s});
        };
        form.MotivesPage()->addPictures();
        QCOMPARE(form.Document()->album().Images,
                 (QStringList{ImagesDir + u"a.jpg"_s, ImagesDir + u"b.jpg"_s,
                              ImagesDir + u"c (2).jpg"_s}));
        QCOMPARE(readAll(ImagesDir + u"c (2).jpg"_s), readAll(disc + u"/c.jpg"_s));
        QVERIFY(readAll(ImagesDir + u"c.jpg"_s) != readAll(disc + u"/c.jpg"_s));
        QVERIFY(QFileInfo(ImagesDir + u"a.jpg"_s).isWritable());
        QCOMPARE(gridNames(form), (QStringList{u"a.jpg"_s, u"b.jpg"_s, u"c (2).jpg"_s}));
        QVERIFY(m_dialogs.told.isEmpty());
        // The copies' entries (with their texts) are in the Images folder's library, and the
        // grid shows the texts the pages print.
        const auto stored = ReadLibraryTexts(ImagesDir);
        const QStringList copies{u"a.jpg"_s, u"b.jpg"_s, u"c (2).jpg"_s};
        const QStringList titles{u"Titel a.jpg"_s, u"Titel b.jpg"_s, u"Titel c.jpg"_s};
        for (int i = 0; i < copies.size(); ++i) {
            QCOMPARE(stored.value(copies.at(i)).title, titles.at(i));
            QCOMPARE(form.MotivesPage()->AlbView()->Thumbs(i)->Title, titles.at(i));
            QCOMPARE(form.Document()->motive(i).title, titles.at(i));
        }
        {
            TMainForm restarted(m_dialogs);
            openProject(restarted, form.Document()->album().Images);
            for (int i = 0; i < copies.size(); ++i) {
                QCOMPARE(restarted.MotivesPage()->AlbView()->Thumbs(i)->Title, titles.at(i));
                QCOMPARE(restarted.Document()->motive(i).title, titles.at(i));
            }
        }

        // A picture dropped from the disc is copied with its texts too.
        writePicture(disc + u"/e.jpg"_s);
        TFileSystem::WriteGate = nullptr;
        QVERIFY(StoreMotiveTexts(disc + u"/e.jpg"_s, u"Titel e.jpg"_s, {u"Zeile"_s}));
        if (!discWritable)
            TFileSystem::WriteGate = [&](const QString &file) {
                return !file.startsWith(discFolder);
            };
        form.MotivesPage()->AlbViewFilesDropped({disc + u"/e.jpg"_s}, 3);
        QCOMPARE(form.Document()->album().Images.value(3), ImagesDir + u"e.jpg"_s);
        QCOMPARE(form.MotivesPage()->AlbView()->Thumbs(3)->Title, u"Titel e.jpg"_s);
        QCOMPARE(form.Document()->motive(3).title, u"Titel e.jpg"_s);
        form.Document()->undoStack()->undo();

        // A picture that cannot be copied (here: gone by the time it is copied) is named
        // in one message.
        writePicture(disc + u"/d.jpg"_s);
        m_dialogs.run = [&](QDialog *dialog) {
            const int result = PickPictures(dialog, disc, {u"d.jpg"_s});
            QFile::remove(disc + u"/d.jpg"_s);
            return result;
        };
        form.MotivesPage()->addPictures();
        QCOMPARE(form.Document()->album().Images.size(), 3);
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(u"d.jpg"_s));
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"c (2)"_s, u"e"_s})
            QFile::remove(ImagesDir + name + u".jpg"_s);
    }

    // The motive dialog writes title and description to the grid's entry and to the
    // library of the picture's folder, from where the next opening takes them. A cleared
    // description leaves the stored one.
    void motiveDialogStoresTexts()
    {
        const QString a = writePicture(m_work->filePath(u"a.jpg"_s));
        const QString b = writePicture(m_work->filePath(u"b.jpg"_s));
        TMainForm form(m_dialogs);
        openProject(form, {a, b});
        TThumbListView *view = form.MotivesPage()->AlbView();
        view->Select(1);
        TMotiveForm *dialog = form.MotiveForm();
        QStringList seen;
        m_dialogs.run = [&](QDialog *shown) {
            if (shown != dialog)
                return int(QDialog::Rejected);
            dialog->ShowMotive();
            seen << dialog->Panel(2)->text();
            seen
                << u"%1 %2"_s.arg(dialog->AcPrev()->isEnabled()).arg(dialog->AcNext()->isEnabled());
            dialog->ETitle()->setText(u"Am Strand"_s);
            dialog->Memo()->setPlainText(u"Eine lange Zeile ohne Umbruch, die weit über die "
                                         u"Breite des Fensters hinausgeht.\nZweite Zeile"_s);
            dialog->AcPrev()->trigger(); // commits, then shows the first motive
            seen << dialog->Panel(2)->text() << dialog->ETitle()->text();
            dialog->accept();
            return int(QDialog::Accepted);
        };
        form.MotivesPage()->describeSelected();
        QCOMPARE(seen, (QStringList{u"Bild 2 von 2"_s, u"1 0"_s, u"Bild 1 von 2"_s, QString()}));
        QCOMPARE(view->Thumbs(1)->Title, u"Am Strand"_s);
        QCOMPARE(view->Thumbs(1)->Description->size(), 2);
        QVERIFY(!form.Document()->isModified());

        reloadMotives(form);
        QCOMPARE(view->Thumbs(1)->Title, u"Am Strand"_s);
        QCOMPARE(view->Thumbs(1)->Description->first(),
                 u"Eine lange Zeile ohne Umbruch, die weit über die Breite des Fensters "
                 u"hinausgeht."_s);
        QVERIFY(view->Thumbs(0)->Title.isEmpty());

        // Clearing title and description: gone from the grid and from the library.
        view->Select(1);
        m_dialogs.run = [&](QDialog *) {
            dialog->ShowMotive();
            dialog->ETitle()->clear();
            dialog->Memo()->clear();
            dialog->accept();
            return int(QDialog::Accepted);
        };
        form.MotivesPage()->describeSelected();
        QVERIFY(!view->Thumbs(1)->Description);
        QVERIFY(view->Thumbs(1)->Title.isEmpty());
        const auto stored = ReadLibraryTexts(m_work->path());
        QVERIFY(stored.value(u"b.jpg"_s).description.isEmpty());
        QVERIFY(stored.value(u"b.jpg"_s).title.isEmpty());
    }

    // A title set in the motive dialog survives a restart, whatever the picture's folder:
    // one the user can write, one the user may not write (the write gate refuses its
    // files, as the system refuses another user's folder) and a read-only medium.
    void motiveTitleSurvivesARestart_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("medium");
        QTest::newRow("writable folder") << true << false;
        QTest::newRow("folder without write permission") << false << false;
        QTest::newRow("read-only medium") << false << true;
    }
    void motiveTitleSurvivesARestart()
    {
        QFETCH(bool, writable);
        QFETCH(bool, medium);
        const QString photos = m_work->filePath(u"photos"_s);
        QVERIFY(QDir().mkpath(photos));
        writePicture(photos + u"/am-see.jpg"_s);
        QFile::remove(ImagesDir + u"am-see.jpg"_s);
        TUserLibraries::Root = m_work->filePath(u"user-libraries"_s);
        const QString refused = IncludeBackslash(photos);
        if (!writable)
            TFileSystem::WriteGate = [&](const QString &file) { return !file.startsWith(refused); };

        QStringList images;
        {
            TMainForm form(m_dialogs);
            form.MotivesPage()->IsReadOnlyMedia = [&](const QString &folder) {
                return medium && QDir(folder) == QDir(photos);
            };
            openProject(form, {});
            m_dialogs.run = [&](QDialog *dialog) {
                return PickPictures(dialog, photos, {u"am-see.jpg"_s});
            };
            form.MotivesPage()->addPictures();
            QCOMPARE(form.Document()->album().Images.size(), 1);
            form.MotivesPage()->AlbView()->Select(0);
            m_dialogs.run = [&](QDialog *) {
                form.MotiveForm()->ShowMotive();
                form.MotiveForm()->ETitle()->setText(u"Am See"_s);
                form.MotiveForm()->accept();
                return int(QDialog::Accepted);
            };
            form.MotivesPage()->describeSelected();
            images = form.Document()->album().Images;
        }

        TMainForm restarted(m_dialogs);
        openProject(restarted, images);
        QCOMPARE(restarted.MotivesPage()->AlbView()->Thumbs(0)->Title, u"Am See"_s);
        const QString folder = QFileInfo(images.first()).absolutePath();
        QCOMPARE(ReadLibraryTexts(folder).value(u"am-see.jpg"_s).title, u"Am See"_s);
        QCOMPARE(QFile::exists(photos + u"/Thumbs.Lib"_s), writable);
        QFile::remove(ImagesDir + u"am-see.jpg"_s);
    }

    // Texts that no library can take (a full disk refuses every write) stay in the grid for
    // the session, and the user is told at once, not at the next start.
    void textsThatCannotBeStoredAreReported()
    {
        const QString picture = writePicture(m_work->filePath(u"voll.jpg"_s));
        TUserLibraries::Root = m_work->filePath(u"user-libraries"_s);
        TMainForm form(m_dialogs);
        openProject(form, {picture});
        TFileSystem::WriteGate = [](const QString &) { return false; };
        form.MotivesPage()->AlbView()->Select(0);
        m_dialogs.run = [&](QDialog *) {
            form.MotiveForm()->ShowMotive();
            form.MotiveForm()->ETitle()->setText(u"Nicht gespeichert"_s);
            form.MotiveForm()->accept();
            return int(QDialog::Accepted);
        };
        form.MotivesPage()->describeSelected();
        TFileSystem::WriteGate = nullptr;
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(QDir::toNativeSeparators(picture)));
        QCOMPARE(form.MotivesPage()->AlbView()->Thumbs(0)->Title, u"Nicht gespeichert"_s);
        QVERIFY(ReadLibraryTexts(m_work->path()).value(u"voll.jpg"_s).title.isEmpty());
        m_dialogs.told.clear();
    }

    // A picture named like HTML shows its name as it is, never as markup or a link.
    void htmlInAFileNameStaysText()
    {
        const QString name = u"<font color=red size=6>Virus gefunden! <a href=x>hier<br>.jpg"_s;
        const QString picture = writePicture(m_work->filePath(name));
        TMainForm form(m_dialogs);
        openProject(form, {picture});
        form.MotivesPage()->AlbView()->Select(0);
        TMotiveForm *dialog = form.MotiveForm();
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        m_dialogs.run = [&](QDialog *) {
            dialog->ShowMotive();
            format = dialog->Panel(0)->textFormat();
            shown = dialog->Panel(0)->text();
            dialog->accept();
            return int(QDialog::Accepted);
        };
        form.MotivesPage()->describeSelected();
        QCOMPARE(shown, name);
        QCOMPARE(format, Qt::PlainText);
        const auto *status = form.findChild<QLabel *>(u"StatusPanel0"_s);
        QVERIFY(status);
        QCOMPARE(status->textFormat(), Qt::PlainText);
    }

    // The motive dialog on a picture that is gone shows why, never the picture before it;
    // its texts can still be edited.
    void motiveDialogOnAMissingPicture()
    {
        const QString a = writePicture(m_work->filePath(u"a.jpg"_s));
        const QString b = writePicture(m_work->filePath(u"b.jpg"_s), Qt::blue);
        TMainForm form(m_dialogs);
        openProject(form, {a, b});
        QVERIFY(QFile::remove(b));
        TMotiveForm *dialog = form.MotiveForm();
        TPictureViewer *viewer = dialog->Img();
        form.MotivesPage()->AlbView()->Select(0);
        bool firstShown = false;
        bool secondFailed = false;
        bool secondHasPicture = true;
        QString problem;
        QString name;
        m_dialogs.run = [&](QDialog *) {
            dialog->ShowMotive();
            QSignalSpy shown(viewer, &TPictureViewer::loaded);
            firstShown = shown.wait(5000) && viewer->HasPicture();
            QSignalSpy failed(viewer, &TPictureViewer::failed);
            dialog->AcNext()->trigger();
            secondFailed = failed.wait(5000);
            secondHasPicture = viewer->HasPicture();
            problem = viewer->Problem();
            name = dialog->Panel(0)->text();
            dialog->ETitle()->setText(u"Verschwunden"_s);
            dialog->accept();
            return int(QDialog::Accepted);
        };
        form.MotivesPage()->describeSelected();
        QVERIFY(firstShown);
        QVERIFY(secondFailed);
        QVERIFY(!secondHasPicture);
        QCOMPARE(problem, u"Bild nicht gefunden"_s);
        QCOMPARE(name, u"b.jpg"_s);
        QCOMPARE(form.Document()->motive(1).title, u"Verschwunden"_s);
    }

    // A picture whose name is not valid UTF-8 cannot be shown: once the folder's scan has
    // ended, the picture selection names it in one message, its raw bytes escaped.
    void pictureSelectionTellsOfUnreachableNames()
    {
        writePicture(m_work->filePath(u"a.jpg"_s));
        writePicture(m_work->filePath(u"b.jpg"_s));
        const QByteArray raw = QFile::encodeName(m_work->path()) + "/caf\xE9.jpg";
        QCOMPARE(std::rename(QFile::encodeName(m_work->filePath(u"b.jpg"_s)).constData(),
                             raw.constData()),
                 0);
        const auto removeRaw = qScopeGuard([&] { std::remove(raw.constData()); }); // QDir cannot
        TImgSelForm dialog(m_dialogs);
        dialog.StartFolder = m_work->path();
        dialog.show();
        QTRY_COMPARE(m_dialogs.told.size(), 1);
        QVERIFY2(m_dialogs.told.first().contains(u"\ncaf\\xE9.jpg"_s),
                 qPrintable(m_dialogs.told.first()));
        QCOMPARE(dialog.ThumbView()->Count(), 1);
        dialog.hide();
    }

    // The picture selection shows its start folder each time it is shown, reports the
    // scan's progress and hides the progress bar at the end.
    void pictureSelection()
    {
        for (const QString &name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
            writePicture(m_work->filePath(name));
        TImgSelForm dialog(m_dialogs);
        QSignalSpy progress(dialog.ThumbView(), &TThumbListView::progress);
        for (int showing = 0; showing < 2; ++showing) {
            QFile::remove(m_work->filePath(u"Thumbs.Lib"_s));
            progress.clear();
            dialog.StartFolder = m_work->path();
            dialog.show();
            QTRY_VERIFY(dialog.ThumbView()->ThumbList() && !dialog.ThumbView()->Scanning());
            QCOMPARE(dialog.ThumbView()->Count(), 3);
            QCOMPARE(dialog.SelectedFolder(), IncludeBackslash(m_work->path()));
            QList<int> percents;
            for (const QList<QVariant> &signal : std::as_const(progress))
                percents << signal.at(0).toInt();
            QCOMPARE(percents, (QList<int>{33, 66, 100, 100})); // the last file, then the end
            QVERIFY(!dialog.ProgressBar()->isVisible());
            dialog.hide();
        }
        // A start folder that is gone falls back to the user's pictures (or home) folder.
        dialog.StartFolder = m_work->filePath(u"gone"_s);
        dialog.show();
        QVERIFY(dialog.SelectedFolder() != IncludeBackslash(m_work->filePath(u"gone"_s)));
        QVERIFY(!dialog.SelectedFolder().isEmpty());
        dialog.hide();
    }

    // Files dropped from a file manager are added where they fall, in their order.
    void filesDroppedAreAdded()
    {
        const QString a = writePicture(m_work->filePath(u"a.jpg"_s));
        const QString b = writePicture(m_work->filePath(u"b.jpg"_s));
        const QString x = writePicture(m_work->filePath(u"x.jpg"_s));
        const QString y = writePicture(m_work->filePath(u"y.jpg"_s));
        QVERIFY(writeAll(m_work->filePath(u"notes.txt"_s), "no picture"));
        TMainForm form(m_dialogs);
        openProject(form, {a, b});
        TThumbListView *view = form.MotivesPage()->AlbView();
        view->resize(800, 600);
        view->UpdateLayout();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(y), QUrl::fromLocalFile(m_work->filePath(u"notes.txt"_s)),
                      QUrl::fromLocalFile(x)});
        QVERIFY(dragAndDrop(view, &data, view->CellRect(1).center()));
        QCOMPARE(fileNames(form.Document()->album().Images),
                 (QStringList{u"a.jpg"_s, u"y.jpg"_s, u"x.jpg"_s, u"b.jpg"_s}));
        QCOMPARE(gridNames(form), fileNames(form.Document()->album().Images));
        QVERIFY(form.Document()->isModified());
    }

private:
    void openProject(TMainForm &form, const QStringList &pictures)
    {
        TAlbum album;
        album.Name = u"Motive"_s;
        album.Images = pictures;
        album.FileName = m_work->filePath(u"motive.alx"_s);
        album.Modified = true;
        QVERIFY(album.SaveToFile(german()).ok);
        QVERIFY(form.OpenProject(album.FileName));
    }

    // Drops the motive grid's selection before the entry at `index`.
    static bool drop(TThumbListView *view, int index)
    {
        std::unique_ptr<QMimeData> data(view->SelectionMimeData());
        return dragAndDrop(view, data.get(), view->CellRect(index).center());
    }

    QTemporaryDir m_programDir;
    std::unique_ptr<QTemporaryDir> m_work;
    TScriptedDialogs m_dialogs;
};

QTEST_MAIN(TestMotives)
#include "tst_motives.moc"
