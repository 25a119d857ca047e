/*
 * Runs a thumbnail list over real temporary folders and checks both the entries it holds and the
 * library file it leaves behind. The usual path is to make files, call OpenFolder, let scanToEnd
 * run until the scan is over, change entries, and then open the library again with a second list
 * or a bare TFileSystem to see what was really stored. Damage is made by patching bytes of the
 * library, a kill or an unwritable folder by the static TFileSystem::WriteGate. That gate and
 * TUserLibraries::Root are shared by the whole process, so cleanup resets them after each test.
 */
#include "common/folderpath.h"
#include "project/globals.h"
#include "support/fulldisk.h"
#include "support/picturefactory.h"
#include "testsupport.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"
#include "thumbs/scanthread.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbrecord.h"
#include "thumbs/userlibrary.h"

#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <condition_variable>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;
namespace PF = PictureFactory;

namespace {

// Waits by running the event loop, not by blocking, so what the scan hands over can reach the list
// meanwhile. If the 30 seconds run out, the macro fails the test but returns only from this
// helper; the calling test goes on.
void scanToEnd(TThumbList &list)
{
    QTRY_VERIFY_WITH_TIMEOUT(!list.Scanning(), 30000);
}

QString lib(const QTemporaryDir &dir)
{
    return dir.filePath(u"Thumbs.Lib"_s);
}

// The default bytes are no valid sound or video, which is enough for names such as "s.mp3": those
// get an entry without their contents being a real recording. A picture name needs real picture
// data to be listed.
void touch(const QString &path, const QByteArray &bytes = "data")
{
    QVERIFY(writeAll(path, bytes));
}

// The stored image block length of an entry's record.
qint32 imageBlockLength(TFileSystem &store, qint32 recordNo)
{
    // Stays -1 if the record cannot be read, so a caller that expects 0 for "no image stored" does
    // not mistake a failed read for it.
    qint32 length = -1;
    // The reader only moves forward, so the ten fields before the length have to be read and
    // dropped in exactly the order and types in which they are stored. A change of the record
    // layout has to be repeated here.
    store.Read(recordNo, [&](TRecordReader &r) {
        r.ReadInt();
        r.ReadString();
        r.ReadInt();
        r.ReadDouble();
        r.ReadByte();
        r.ReadString();
        r.ReadString();
        r.ReadInt();
        r.ReadInt();
        r.ReadByte();
        length = r.ReadInt();
    });
    return length;
}

// Three pictures whose entries carry titles and descriptions; returns the record number
// of "p2.jpg".
qint32 libraryWithTexts(const QTemporaryDir &dir)
{
    qint32 second = -1;
    TThumbList list;
    for (const QString &name : {u"p1.jpg"_s, u"p2.jpg"_s, u"p3.jpg"_s})
        PF::writeQt(PF::gradient(100, 60), dir.filePath(name), "jpeg");
    // The second argument is true in the tests that expect closing to compact the library. It is
    // false here, so the deleted records the updates leave behind are still in the file for the
    // tests that build on it.
    list.OpenFolder(dir.path(), false);
    scanToEnd(list);
    for (int i = 0; i < list.Count(); ++i) {
        // A reference to the list's own entry: setting its fields changes memory only, and
        // UpdateThumb is what brings them into the library.
        TThumb &thumb = *list.Thumbs(i);
        thumb.Title = u"Titel "_s + thumb.FileName;
        thumb.Description = QStringList{u"Zeile "_s + thumb.FileName};
        list.UpdateThumb(thumb);
    }
    // Looked up by name because the scan's order is not relied on, and only after the updates,
    // because rewriting an entry gives it a new record and leaves the old one deleted.
    second = list.Thumbs(list.IndexOf(u"p2.jpg"_s))->RecordNo;
    return second;
}

// Stands in for the program being killed: the store's writes stop after `allowed` of
// them. `asked` counts every write the store tried.
struct KillAfterWrites {
    explicit KillAfterWrites(int allowed) : allowed(allowed)
    {
        // Lets the first `allowed` writes through and refuses all later ones: with allowed = 2,
        // the calls counted 1 and 2 pass, and 3 and onwards fail. The gate holds `this`, so the
        // object must stay where it is while the gate is set, and only one may exist at a time
        // since the gate is static.
        TFileSystem::WriteGate = [this](const QString &) { return ++asked <= this->allowed; };
    }
    ~KillAfterWrites() { TFileSystem::WriteGate = nullptr; }
    // True only if a write was really refused. With allowed = 5 and exactly five writes asked for,
    // nothing was cut off and this is false, which is how killedAtEveryWrite knows it has passed
    // the last write.
    bool killed() const { return asked > allowed; }
    int allowed;
    int asked = 0;
};

// The library reads right: the header's counts agree with the slots; after an opening
// has repaired what a kill leaves, no file has two live records either.
void checkConsistent(const QString &library, bool repaired)
{
    // Opened as a bare store, without a list, so that none of the work a list does when it opens a
    // folder gets between the kill and the check.
    TFileSystem store(library);
    QVERIFY(!store.Damaged());
    QStringList names;
    qint32 slotCount = 0, deleted = 0;
    // Record numbers start at 1 and have no gaps: a deleted record keeps its slot, so the first
    // number without a slot is the end of the index.
    for (qint32 n = 1;; ++n) {
        TFileSystem::Slot slot;
        if (!store.SlotOf(n, &slot))
            break;
        ++slotCount;
        // An offset of -1 marks a deleted record. It counts in RecordCount as well as in
        // DeletedCount, so the live records are the difference of the two.
        deleted += slot.offset == -1 ? 1 : 0;
    }
    QCOMPARE(store.RecordCount(), slotCount);
    QCOMPARE(store.DeletedCount(), deleted);
    // The first function gets the records that can be read, the second the numbers of those that
    // cannot. QFAIL in there leaves only that function, so the result is checked again below.
    const bool whole = store.ReadEach(
        [&](qint32, TRecordReader &r) {
            TThumb thumb;
            ReadThumbRecordInfo(r, thumb);
            names << thumb.FileName;
        },
        [](qint32 n) { QFAIL(qPrintable(u"record %1 cannot be read"_s.arg(n))); });
    QVERIFY(whole);
    // Taken before removeDuplicates shortens the list. A rewrite cut off between storing the new
    // record and deleting the old one can leave two live records of the same name, so the names
    // need to be unique only once an opening has repaired the library.
    const qsizetype live = names.size();
    QCOMPARE(qint32(live), slotCount - deleted);
    names.removeDuplicates();
    if (repaired)
        QCOMPARE(names.size(), live);
}

// Overwrites four bytes in place, in the little-endian order of the library's numbers. ReadWrite
// opens the file without emptying it, so its size and everything around the patch stay as they
// were. No list should have the library open at that moment.
void patchInt(const QString &path, qint64 offset, qint32 value)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    const qint32 le = qToLittleEndian(value);
    QCOMPARE(file.write(reinterpret_cast<const char *>(&le), 4), 4);
}

} // namespace

class TestThumbList : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The new folder replaces the old one, whose files
    // are deleted with it, so no row sees the library of another.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // A failing check returns from its test at once and skips the resets at its end. Without
        // these two lines, a gate or root left behind would change the results of the tests that
        // follow.
        TFileSystem::WriteGate = nullptr;
        TUserLibraries::Root.clear();
    }

    // Every format gets its kind and a thumbnail of the right size; other files are
    // sounds and videos without picture, or nothing at all.
    void folderOfAllKinds()
    {
        const QTemporaryDir &d = *m_dir;
        QVERIFY(PF::writeQt(PF::gradient(400, 200), d.filePath(u"a.JPG"_s), "jpeg"));
        QVERIFY(PF::writeQt(PF::gradient(200, 400), d.filePath(u"b.png"_s), "png"));
        QVERIFY(PF::writeQt(PF::gradient(300, 300), d.filePath(u"c.jpeg"_s), "jpeg"));
        QVERIFY(PF::writeQt(PF::gradient(160, 40), d.filePath(u"d.bmp"_s), "bmp"));
        QVERIFY(PF::writeQt(PF::gradient(64, 64), d.filePath(u"e.ico"_s), "ico"));
        QVERIFY(PF::writeQt(PF::gradient(120, 240), d.filePath(u"f.tif"_s), "tiff"));
        QVERIFY(PF::writePcx(PF::gradient(100, 50), d.filePath(u"g.pcx"_s)));
        QVERIFY(PF::writeJpeg2000(PF::gradient(90, 180), d.filePath(u"h.j2k"_s)));
        QVERIFY(QFile::copy(fixture(u"stripes.gif"_s), d.filePath(u"i.gif"_s)));
        touch(d.filePath(u"s.mp3"_s));
        touch(d.filePath(u"v.avi"_s));
        touch(d.filePath(u"t.txt"_s));
        touch(d.filePath(u"fake.png"_s), "not a picture at all");

        TThumbList list;
        list.OpenFolder(d.path(), false);
        scanToEnd(list);

        struct Expected {
            QString name;
            TFileKind kind;
            QSize full;
            QSize thumb;
        };
        // Thumbnails keep the picture's proportions and have a longer side of 80, also when that
        // means enlarging: 160 x 40 is halved to 80 x 20, while 64 x 64 grows to 80 x 80 and 60 x
        // 30 to 80 x 40. Of the 13 files made above, 11 are expected: the text file and the PNG
        // without picture data get no entry.
        const QList<Expected> expected = {
            {u"a.JPG"_s, fkPicture, {400, 200}, {80, 40}},
            {u"b.png"_s, fkPicture, {200, 400}, {40, 80}},
            {u"c.jpeg"_s, fkPicture, {300, 300}, {80, 80}},
            {u"d.bmp"_s, fkPicture, {160, 40}, {80, 20}},
            {u"e.ico"_s, fkPicture, {64, 64}, {80, 80}},
            {u"f.tif"_s, fkPicture, {120, 240}, {40, 80}},
            {u"g.pcx"_s, fkPicture, {100, 50}, {80, 40}},
            {u"h.j2k"_s, fkPicture, {90, 180}, {40, 80}},
            {u"i.gif"_s, fkPicture, {60, 30}, {80, 40}},
            {u"s.mp3"_s, fkSound, {0, 0}, {}},
            {u"v.avi"_s, fkVideo, {0, 0}, {}},
        };
        QCOMPARE(list.Count(), expected.size());
        for (const Expected &e : expected) {
            const int index = list.IndexOf(e.name);
            QVERIFY2(index >= 0, qPrintable(e.name));
            TThumb &thumb = *list.Thumbs(index);
            QCOMPARE(thumb.Kind, e.kind);
            QCOMPARE(QSize(thumb.Width, thumb.Height), e.full);
            QVERIFY(thumb.Image.isNull()); // released once stored
            QVERIFY(thumb.RecordNo > 0);
            if (e.kind == fkPicture) {
                QVERIFY(!thumb.NoPicture);
                // The image was released after storing, so the size checked next is that of the
                // thumbnail read back from the library.
                thumb.LoadThumbnail();
                QCOMPARE(thumb.Image.size(), e.thumb);
            } else {
                QVERIFY(thumb.NoPicture);
                // A sound or video has a record all the same, only with an empty image block.
                QCOMPARE(imageBlockLength(*list.Store(), thumb.RecordNo), 0);
            }
        }
        // The thumbnail shows the picture: the GIF's left stripe is red.
        TThumb &gif = *list.Thumbs(list.IndexOf(u"i.gif"_s));
        // Row 20 is the middle of the 40 rows, and column 2 is well inside the left stripe. The
        // limits in place of an exact colour leave room for what scaling and storing do to it. The
        // image is there because the loop above loaded it.
        QCOMPARE(QColor(gif.Image.pixel(2, 20)).red() > 200, true);
        QCOMPARE(QColor(gif.Image.pixel(2, 20)).green() < 60, true);
        // No file is named "A.jpg", so the lookup falls back to the entry that differs only in
        // letter case. The loop above has already shown that "a.JPG" is found, so both sides
        // cannot be -1.
        QCOMPARE(list.IndexOf(u"A.jpg"_s), list.IndexOf(u"a.JPG"_s));
    }

    void libraryKeepsEntriesAndDropsVanishedFiles()
    {
        QVERIFY(PF::writeQt(PF::gradient(100, 80), m_dir->filePath(u"keep.jpg"_s), "jpeg"));
        QVERIFY(PF::writeQt(PF::gradient(100, 80), m_dir->filePath(u"gone.jpg"_s), "jpeg"));
        {
            // The inner scope ends this list, and with it its use of the library, before the file
            // is deleted and the folder opened again.
            TThumbList list;
            list.OpenFolder(m_dir->path(), false);
            scanToEnd(list);
            list.Thumbs(list.IndexOf(u"keep.jpg"_s))->Title = u"Am Strand"_s;
            list.UpdateThumb(*list.Thumbs(list.IndexOf(u"keep.jpg"_s)));
        }
        QVERIFY(QFile::exists(lib(*m_dir)));
        QVERIFY(QFile::remove(m_dir->filePath(u"gone.jpg"_s)));

        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        // Read from the library before the scan got anywhere.
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Thumbs(0)->Title, u"Am Strand"_s);
        QCOMPARE(list.Store()->DeletedCount() >= 1, true);
        list.Thumbs(0)->LoadThumbnail();
        // 100 x 80 scaled to a longer side of 80 gives 80 x 64. The thumbnail comes from the
        // library, as the scan has not been waited for yet.
        QCOMPARE(list.Thumbs(0)->Image.size(), QSize(80, 64));
        scanToEnd(list);
        QCOMPARE(list.Count(), 1);
    }

    void addThumbOfExistingNameStoresNothing()
    {
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        auto first = std::make_unique<TThumb>();
        first->FileName = u"Bild.JPG"_s;
        first->Kind = fkPicture;
        // AddThumb takes the pointer by reference. When it accepts the entry, the list becomes the
        // owner and the caller's pointer is null afterwards.
        QCOMPARE(list.AddThumb(first), 0);
        QVERIFY(!first);
        const qint32 records = list.Store()->RecordCount();
        auto second = std::make_unique<TThumb>();
        second->FileName = u"bild.jpg"_s;
        // The name differs from the first only in letter case, and no file on disk tells the two
        // apart, so it counts as the same entry. The call returns that entry's index, and the
        // pointer stays with the caller, which still has to dispose of it. The unchanged record
        // count shows that nothing was written.
        QCOMPARE(list.AddThumb(second), 0);
        QVERIFY(second);
        QCOMPARE(list.Store()->RecordCount(), records);
    }

    void deletingRenumbersCustomOrder()
    {
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        for (int i = 0; i < 5; ++i) {
            auto thumb = std::make_unique<TThumb>();
            thumb->FileName = u"f%1.mp3"_s.arg(i);
            thumb->NoPicture = true;
            list.AddThumb(thumb);
        }
        const qint32 records = list.Store()->RecordCount();
        // The entries have the orders 0 to 4. Removing the one at 2 moves f3 from 3 to 2 and f4
        // from 4 to 3, while f0 and f1 keep their places and are not written again.
        list.Delete(2);
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.Thumbs(2)->FileName, u"f3.mp3"_s);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(list.Thumbs(i)->Order, i);
        QCOMPARE(list.Store()->RecordCount(), records + 2); // f3 and f4 rewritten
        // The record of f2 and the old records of f3 and f4. A renumbered entry is stored as a new
        // record, and its earlier one is marked deleted.
        QCOMPARE(list.Store()->DeletedCount(), 3);
    }

    void sortOrders()
    {
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        // Name, file size and width. The height is 1 for all of them, so the picture size equals
        // the width: 1 for c, 4 for b and 9 for A. Each sort order thereby gives a different
        // sequence.
        const QList<std::tuple<QString, qint32, qint32>> files = {
            {u"b.wav"_s, 30, 4}, {u"A.wav"_s, 10, 9}, {u"c.wav"_s, 20, 1}};
        for (const auto &[name, size, width] : files) {
            auto thumb = std::make_unique<TThumb>();
            thumb->FileName = name;
            thumb->FileSize = size;
            thumb->Width = width;
            thumb->Height = 1;
            list.AddThumb(thumb);
        }
        const auto names = [&] {
            QStringList n;
            for (int i = 0; i < list.Count(); ++i)
                n << list.Thumbs(i)->FileName;
            return n;
        };
        QCOMPARE(names(), QStringList({u"b.wav"_s, u"A.wav"_s, u"c.wav"_s}));
        list.SetSortOrder(soFileName);
        QCOMPARE(names(), QStringList({u"A.wav"_s, u"b.wav"_s, u"c.wav"_s}));
        list.SetSortOrder(soFileSize);
        QCOMPARE(names(), QStringList({u"A.wav"_s, u"c.wav"_s, u"b.wav"_s}));
        list.SetSortOrder(soPicSize);
        QCOMPARE(names(), QStringList({u"c.wav"_s, u"b.wav"_s, u"A.wav"_s}));
        auto added = std::make_unique<TThumb>();
        added->FileName = u"d.wav"_s;
        added->Width = 5;
        added->Height = 1;
        // The list is sorted by picture size at this point, and a new entry goes straight to its
        // sorted place: 5 lies between b with 4 and A with 9, which is index 2.
        QCOMPARE(list.AddThumb(added), 2);
        list.SetSortOrder(soNone);
        // Sorting does not touch the custom order. Going back to soNone gives the order of adding,
        // with d.wav last although it was put in at index 2.
        QCOMPARE(names(), QStringList({u"b.wav"_s, u"A.wav"_s, u"c.wav"_s, u"d.wav"_s}));
    }

    // Numbered pictures keep their numbers' order: a calendar of bild1 to bild13 gets them
    // month by month.
    void fileNamesSortAsPeopleCount()
    {
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        for (const QString &name :
             {u"bild10.jpg"_s, u"bild2.jpg"_s, u"Bild1.jpg"_s, u"bild02.jpg"_s, u"img_9b.jpg"_s,
              u"img_10a.jpg"_s, u"bild.jpg"_s, u"bild1a.jpg"_s}) {
            auto thumb = std::make_unique<TThumb>();
            thumb->FileName = name;
            list.AddThumb(thumb);
        }
        list.SetSortOrder(soFileName);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Thumbs(i)->FileName;
        // Runs of digits are compared by value, so 2 comes before 10, and "img_9b" before
        // "img_10a" whatever letter follows. Letter case does not count, or "Bild1" would precede
        // "bild". Where the values are equal, as in "bild2" and "bild02", the one without the
        // leading zero comes first.
        QCOMPARE(names, QStringList({u"bild.jpg"_s, u"Bild1.jpg"_s, u"bild1a.jpg"_s, u"bild2.jpg"_s,
                                     u"bild02.jpg"_s, u"bild10.jpg"_s, u"img_9b.jpg"_s,
                                     u"img_10a.jpg"_s}));
    }

    void cameraNote_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("note");
        // The make is left out when the model already names it, and its first word is enough for
        // that: "NIKON" of "NIKON CORPORATION" is found in "NIKON D70". Otherwise the two are
        // joined with a space. Blanks around either part are dropped, and a missing part leaves
        // the other alone.
        QTest::newRow("make in the model") << u"Canon"_s << u"Canon EOS 5D"_s << u"Canon EOS 5D"_s;
        QTest::newRow("first word of the make")
            << u"NIKON CORPORATION"_s << u"NIKON D70"_s << u"NIKON D70"_s;
        QTest::newRow("other letter case")
            << u"OLYMPUS"_s << u"Olympus E-M5"_s << u"Olympus E-M5"_s;
        QTest::newRow("model without make") << u"Apple"_s << u"iPhone 12"_s << u"Apple iPhone 12"_s;
        QTest::newRow("no model") << u" Kamerawerk "_s << QString() << u"Kamerawerk"_s;
        QTest::newRow("no make") << QString() << u" KW-1"_s << u"KW-1"_s;
    }
    void cameraNote()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(QString, note);
        QCOMPARE(CameraNote(make, model), note);
    }

    void metadataSeedsOnlyEmptyFields()
    {
        const QString path = m_dir->filePath(u"meta.jpg"_s);
        QVERIFY(PF::writeQt(PF::gradient(400, 300), path, "jpeg"));
        PF::Metadata meta;
        meta.headline = u"Leuchtturm"_s;
        meta.caption = u"Am Abend\nbei Flut"_s;
        meta.country = u"Deutschland"_s;
        meta.make = u"  Kamerawerk "_s;
        meta.model = u" KW-1 "_s;
        meta.dateTime = u"2005:07:14 18:30:05"_s;
        QVERIFY(PF::writeMetadata(path, meta));

        TThumbList list;
        // Set before AddFile, because the date text is put together in this format while the
        // file's metadata is read. Changing it later would not be seen in the text checked below.
        list.Regional = german();
        QCOMPARE(list.AddFile(path, u"origin"_s, u"comment"_s), 0);
        TThumb &thumb = *list.Thumbs(0);
        QCOMPARE(thumb.Title, u"Leuchtturm"_s);
        // A line break in the caption starts a new line of the description.
        QCOMPARE(thumb.Description, QStringList({u"Am Abend"_s, u"bei Flut"_s}));
        QCOMPARE(thumb.Country, u"Deutschland"_s);
        QCOMPARE(thumb.Notice, u"Kamerawerk KW-1"_s);
        QCOMPARE(thumb.DateText, u"14.07.2005  18:30:05"_s);
        QCOMPARE(thumb.Comment, u"comment"_s);

        thumb.Title = u"Mein Titel"_s;
        thumb.Description = QStringList{u"Meine Zeile"_s};
        list.UpdateThumb(thumb);
        // Reads the file again, whose metadata still holds "Leuchtturm" and the old caption. The
        // user's own texts must win over them, since metadata may fill a field only while it is
        // empty.
        list.RefreshThumb(thumb, true);
        QCOMPARE(thumb.Title, u"Mein Titel"_s);
        QCOMPARE(thumb.Description, QStringList({u"Meine Zeile"_s}));
        QCOMPARE(thumb.Width, 400);
    }

    void exifDateTexts_data()
    {
        QTest::addColumn<QString>("exif");
        QTest::addColumn<QString>("text");
        // Only the camera's form with date and time is turned into the regional one. Text in
        // another form, or a date without a time, passes through unchanged. A text in the right
        // form with an impossible date, here month 13 and day 45, gives an empty result in place
        // of a wrong date.
        QTest::newRow("camera form") << u"2005:07:14 18:30:05"_s << u"14.07.2005  18:30:05"_s;
        QTest::newRow("no colons") << u"14.07.2005 18:30"_s << u"14.07.2005 18:30"_s;
        QTest::newRow("bad date") << u"2005:13:45 10:00:00"_s << QString();
        QTest::newRow("short") << u"2005:07:14"_s << u"2005:07:14"_s;
    }
    void exifDateTexts()
    {
        QFETCH(QString, exif);
        QFETCH(QString, text);
        QCOMPARE(ExifDateText(exif, german()), text);
    }

    // Width and Height are those of the upright picture.
    void exifOrientationTurnsThePicture()
    {
        const QString path = m_dir->filePath(u"turned.jpg"_s);
        QVERIFY(PF::writeQt(PF::gradient(400, 200), path, "jpeg"));
        PF::Metadata meta;
        // Orientation 6 means that the stored picture has to be turned by 90 degrees to stand
        // upright. The file holds 400 x 200, so the entry must say 200 x 400, and its thumbnail
        // must be 40 x 80 and not 80 x 40.
        meta.orientation = 6;
        QVERIFY(PF::writeMetadata(path, meta));
        TThumbList list(true);
        QCOMPARE(list.AddFile(path, QString(), QString()), 0);
        QCOMPARE(QSize(list.Thumbs(0)->Width, list.Thumbs(0)->Height), QSize(200, 400));
        QCOMPARE(list.Thumbs(0)->Image.size(), QSize(40, 80));
    }

    void minimumSizeAndWrongContentsAreRefused()
    {
        QVERIFY(PF::writeQt(PF::gradient(100, 50), m_dir->filePath(u"small.jpg"_s), "jpeg"));
        QVERIFY(PF::writeQt(PF::gradient(100, 50), m_dir->filePath(u"png-inside.jpg"_s), "png"));
        TThumbList list;
        // The last two arguments are the minimum size. Both sides have to reach it: this picture
        // meets the 10 but not the 200. The result -1 means that no entry was made, as it does for
        // a file whose contents do not match its ending and for a missing one.
        QCOMPARE(list.AddFile(m_dir->filePath(u"small.jpg"_s), QString(), QString(), 200, 10), -1);
        QCOMPARE(list.AddFile(m_dir->filePath(u"png-inside.jpg"_s), QString(), QString()), -1);
        QCOMPARE(list.AddFile(m_dir->filePath(u"missing.jpg"_s), QString(), QString()), -1);
        QCOMPARE(list.Count(), 0);
    }

    void changedFileIsRefreshedKeepingItsTexts()
    {
        const QString path = m_dir->filePath(u"p.jpg"_s);
        QVERIFY(PF::writeQt(PF::gradient(100, 100), path, "jpeg"));
        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), false);
            scanToEnd(list);
            TThumb &thumb = *list.Thumbs(0);
            thumb.Title = u"Behalten"_s;
            thumb.Description = QStringList{u"Zeile"_s};
            list.UpdateThumb(thumb);
        }
        QVERIFY(PF::writeQt(PF::gradient(300, 150), path, "jpeg"));

        TThumbList list;
        QList<TThumbNotifyType> events;
        // Set before OpenFolder, since the first event comes with the start of the scan.
        list.OnListChange = [&](TThumbNotifyType type, int) { events << type; };
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        // The entry comes from the library when the folder is opened, so the scan reports the
        // changed picture as one update and not as a new file. Comparing the whole list also shows
        // that nothing is reported twice.
        QCOMPARE(events, QList<TThumbNotifyType>({tnStartDirScan, tnUpdateFile, tnEndDirScan}));
        const TThumb &thumb = *list.Thumbs(0);
        QCOMPARE(thumb.Title, u"Behalten"_s);
        QCOMPARE(thumb.Description, QStringList({u"Zeile"_s}));
        QCOMPARE(QSize(thumb.Width, thumb.Height), QSize(300, 150));
    }

    void progressOfFourFiles()
    {
        for (int i = 0; i < 4; ++i)
            touch(m_dir->filePath(u"%1.wav"_s.arg(i)));
        TThumbList list;
        QList<int> reports;
        list.OnProgress = [&](int percent) { reports << percent; };
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        // One report after each file, at 1/4, 2/4, 3/4 and 4/4 of the folder, and a closing 100
        // for the end of the scan itself.
        QCOMPARE(reports, QList<int>({25, 50, 75, 100, 100}));
    }

    // A scan stopped at any moment never adds to the list that follows.
    void stoppedScansNeverReachTheList()
    {
        // The two folders hold names with different first letters, so an entry handed over by a
        // scan of the wrong folder can be told by its name. The large pictures make their scan
        // slow enough to be caught in the middle.
        QTemporaryDir other;
        for (int i = 0; i < 12; ++i) {
            QVERIFY(
                PF::writeQt(PF::gradient(800, 600), m_dir->filePath(u"p%1.jpg"_s.arg(i)), "jpeg"));
            touch(other.filePath(u"s%1.wav"_s.arg(i)));
        }
        TThumbList list;
        for (int round = 0; round < 40; ++round) {
            // The folder depends on the round modulo 2, the way of stopping on modulo 3 and the
            // delay on modulo 5. These have no common factor, so 30 rounds go through every
            // combination once, and 40 cover them all.
            list.OpenFolder(round % 2 ? other.path() : m_dir->path(), false);
            QTest::qWait(round % 5);
            switch (round % 3) {
            case 0:
                list.Clear();
                QCOMPARE(list.Count(), 0);
                break;
            case 1:
                list.OpenFolder(other.path(), false);
                break;
            default:
                list.StopScan();
                break;
            }
            const QString prefix =
                list.Folder() == IncludeBackslash(other.path()) ? u"s"_s : u"p"_s;
            // Runs the event loop, so that results still queued from a stopped scan would be
            // delivered now and show up in the check below.
            QTest::qWait(2);
            for (int i = 0; i < list.Count(); ++i)
                QVERIFY(list.Thumbs(i)->FileName.startsWith(prefix));
        }
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        QCOMPARE(list.Count(), 12);
        {
            // Destroyed right after opening, with its scan hardly begun: this must neither crash
            // nor hang.
            TThumbList shortLived;
            shortLived.OpenFolder(m_dir->path(), false);
        }
    }

    // Stopping or destroying a list never waits for a scan whose worker hangs in the file
    // system (here: a blocking open of a FIFO without a writer). What the worker makes once
    // it is free never reaches a list, and the scan's threads then end.
    void blockedWorkerIsNeverWaitedFor()
    {
        QTemporaryDir other;
        QVERIFY(PF::writeQt(PF::gradient(64, 48), m_dir->filePath(u"a.jpg"_s), "jpeg"));
        QVERIFY(PF::writeQt(PF::gradient(64, 48), other.filePath(u"b.jpg"_s), "jpeg"));
        const QByteArray fifo = QFile::encodeName(other.filePath(u"fifo"_s));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        auto blocked = std::make_shared<QSemaphore>();
        auto made = std::make_shared<std::atomic<int>>(0);
        // Everything is captured by value, and the counters are shared pointers, because a worker
        // may still be inside this function after the list that started it is gone.
        const auto blockingMaker = [fifo, blocked, made](const QString &path,
                                                         const TThumbnailOptions &options) {
            // Released just before the open that blocks. The test acquires it to be sure that the
            // worker has really arrived here before it stops or destroys the list.
            blocked->release();
            QFile pipe(QFile::decodeName(fifo));
            pipe.open(QIODevice::ReadOnly); // waits for a writer
            const TThumbnailResult result = MakeThumbnail(path, options);
            ++*made;
            return result;
        };
        // Only a writer frees the workers: one comes when the test is done, or after a
        // while to a list that waits for them, which then shows as `released` too early.
        std::atomic<bool> released = false;
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread writer([&] {
            std::unique_lock lock(mutex);
            // The `done` flag guards against waking without a reason and against a notification
            // sent before this thread waits. After 20 seconds the thread goes on by itself, so a
            // list that does wait for its worker makes the test fail and not hang.
            finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; });
            released = true;
            const int fd = ::open(fifo.constData(), O_WRONLY);
            if (fd >= 0)
                ::close(fd);
        });

        TThumbList stopped;
        stopped.ScanThumbnailMaker = blockingMaker;
        stopped.OpenFolder(m_dir->path(), false);
        QVERIFY(blocked->tryAcquire(1, 10000));
        stopped.StopScan();
        QVERIFY(!stopped.Scanning());
        auto destroyed = std::make_unique<TThumbList>();
        destroyed->ScanThumbnailMaker = blockingMaker;
        destroyed->OpenFolder(other.path(), false);
        QVERIFY(blocked->tryAcquire(1, 10000));
        destroyed.reset();
        // Read before `done` is set, so it can be true only if the 20 seconds passed while one of
        // the lists was being stopped or destroyed. It is checked after the join, because a
        // failing QVERIFY returns at once and a thread that is still joinable would then end the
        // whole program.
        const bool waitedForTheWorkers = released;
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        writer.join();
        QVERIFY(!waitedForTheWorkers);

        // Both workers have finished their thumbnails by now, the one of the stopped list and the
        // one of the destroyed list. Only then can it be judged whether a late result reaches a
        // list, and whether the detached threads come to an end.
        QTRY_COMPARE(made->load(), 2);
        QTRY_COMPARE(TScanDirectoryThread::ReapDetached(), 0);
        QTest::qWait(50); // anything the stopped scan might still hand over is delivered
        QCOMPARE(stopped.Count(), 0);
    }

    void damagedLibraryIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("library");
        // A header of 8 bytes and two index blocks of 800 bytes. Each block begins with the
        // position of the next: the one at 8 leads to 808, and the one at 808 leads to itself, so
        // following the chain without a limit would never end.
        QByteArray loop(1608, '\0');
        qToLittleEndian<qint32>(3, loop.data());
        qToLittleEndian<qint32>(808, loop.data() + 8);
        qToLittleEndian<qint32>(808, loop.data() + 808);
        QTest::newRow("looping chain") << loop;
        // 300 bytes are less than the 808 that the header and a single index block need.
        QTest::newRow("truncated") << QByteArray(300, '\x01');
    }
    void damagedLibraryIsReplaced()
    {
        QFETCH(QByteArray, library);
        QVERIFY(PF::writeQt(PF::gradient(100, 60), m_dir->filePath(u"p.jpg"_s), "jpeg"));
        QVERIFY(writeAll(lib(*m_dir), library));
        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), false);
            scanToEnd(list);
            QCOMPARE(list.Count(), 1);
            // The new library is in the folder itself; falling back to a temporary one would also
            // give a working list.
            QVERIFY(!list.TempStore());
            QVERIFY(!list.Store()->Damaged());
        }
        TFileSystem store(lib(*m_dir));
        QVERIFY(!store.Damaged());
        QCOMPARE(store.RecordCount(), 1);
    }

    // One damaged record ends only that record: the entries before and after it keep
    // their texts, and the library is kept.
    void damagedRecordEndsOnlyThatRecord_data()
    {
        QTest::addColumn<int>("slotField"); // 0: offset, 1: length, 2: the name's length
        QTest::addColumn<qint32>("value");
        // The first number picks the field to be patched, the second is what is written there: a
        // length of 30 bytes, an offset far behind the end of the file, and a name length so near
        // the largest qint32 that adding to it can overflow.
        QTest::newRow("cut short") << 1 << 30;
        QTest::newRow("outside the file") << 0 << 50'000'000;
        QTest::newRow("absurd name length") << 2 << 0x7FFFFF00;
    }
    void damagedRecordEndsOnlyThatRecord()
    {
        QFETCH(int, slotField);
        QFETCH(qint32, value);
        const qint32 second = libraryWithTexts(*m_dir);
        QVERIFY(second > 0);
        // A slot takes 8 bytes, the offset first and the length 4 bytes later. The index block
        // begins with 8 bytes that are no slot, so record 1 is 8 bytes behind the header and
        // record 5 is 40. This holds only for the first block with its 99 records, which is plenty
        // here.
        const qint64 slot = TFileSystem::HeaderSize + 8 * second;
        if (slotField < 2) {
            patchInt(lib(*m_dir), slot + 4 * slotField, value);
        } else {
            const QByteArray bytes = readAll(lib(*m_dir));
            const qint32 offset = qFromLittleEndian<qint32>(bytes.constData() + slot);
            // The record begins with a number of 4 bytes, and the file name follows with its
            // length in front. That length is therefore at offset + 4.
            patchInt(lib(*m_dir), offset + 4, value);
        }
        const qint64 size = QFileInfo(lib(*m_dir)).size();

        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        // p2.jpg is still in the folder, so the scan finds it again and gives it a new entry in
        // place of the one that cannot be read.
        QCOMPARE(list.Count(), 3);
        for (const QString &name : {u"p1.jpg"_s, u"p3.jpg"_s}) {
            const TThumb *thumb = list.Thumbs(list.IndexOf(name));
            QVERIFY(thumb);
            QCOMPARE(thumb->Title, u"Titel "_s + name);
            QCOMPARE(thumb->Description, QStringList{u"Zeile "_s + name});
        }
        // Kept and appended to, not replaced by a new file.
        QVERIFY(QFileInfo(lib(*m_dir)).size() > size);
        QVERIFY(list.Thumbs(list.IndexOf(u"p2.jpg"_s))->RecordNo > 0);
    }

    // An index that cannot be trusted replaces the library, and every record it still
    // leads to keeps its texts in the new one.
    void brokenIndexKeepsEveryReadableText()
    {
        libraryWithTexts(*m_dir);
        // Only the count in the header is changed. The slots and the records behind them stay
        // whole, which is why their texts can still be recovered.
        patchInt(lib(*m_dir), 0, 5000); // more records than the index holds
        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), false);
            scanToEnd(list);
            QCOMPARE(list.Count(), 3);
        }
        // A second opening, so that the titles come from the new file and not from what the first
        // list had in memory.
        TThumbList reopened;
        reopened.OpenFolder(m_dir->path(), false);
        scanToEnd(reopened);
        QVERIFY(!reopened.Store()->Damaged());
        QCOMPARE(reopened.Count(), 3);
        for (const QString &name : {u"p1.jpg"_s, u"p2.jpg"_s, u"p3.jpg"_s}) {
            const TThumb *thumb = reopened.Thumbs(reopened.IndexOf(name));
            QVERIFY(thumb);
            QCOMPARE(thumb->Title, u"Titel "_s + name);
            QVERIFY(!thumb->Image.isNull() || thumb->RecordNo > 0);
        }
    }

    // "a.jpg" and "A.jpg" are two files; a second scan finds both and writes nothing.
    void namesDifferingInCaseAreTwoEntries()
    {
        QVERIFY(PF::writeQt(PF::gradient(100, 60), m_dir->filePath(u"a.jpg"_s), "jpeg"));
        // Needs a file system that tells letter case apart. On another one this would overwrite
        // the first picture, and the folder would hold one file.
        QVERIFY(PF::writeQt(PF::gradient(60, 100), m_dir->filePath(u"A.jpg"_s), "jpeg"));
        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), false);
            scanToEnd(list);
            QCOMPARE(list.Count(), 2);
            // With both names present, the lookup prefers the exact spelling, and the two widths
            // show which entry was found.
            QCOMPARE(list.Thumbs(list.IndexOf(u"a.jpg"_s))->Width, 100);
            QCOMPARE(list.Thumbs(list.IndexOf(u"A.jpg"_s))->Width, 60);
        }
        // Read once the first list is gone, so that anything it writes on closing is included.
        // Equal bytes after the second scan mean that neither entry was taken for new or changed.
        const QByteArray before = readAll(lib(*m_dir));
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(readAll(lib(*m_dir)), before);
    }

    // A library written where letter case does not count ("THUMBS.LIB" naming "IMG.JPG")
    // still gives the file "img.jpg" its title.
    void libraryInOtherLetterCaseIsFound()
    {
        const QString picture = m_dir->filePath(u"img.jpg"_s);
        QVERIFY(PF::writeQt(PF::gradient(100, 60), picture, "jpeg"));
        const QString windowsLibrary = m_dir->filePath(u"THUMBS.LIB"_s);
        {
            TFileSystem store(windowsLibrary);
            TThumb thumb;
            thumb.FileName = u"IMG.JPG"_s;
            thumb.FileSize = qint32(QFileInfo(picture).size());
            thumb.Kind = fkPicture;
            thumb.Title = u"Strand"_s;
            thumb.Order = 0;
            QVERIFY(store.Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); }));
        }
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        QCOMPARE(list.Count(), 1);
        const TThumb *thumb = list.Thumbs(list.IndexOf(u"img.jpg"_s));
        QVERIFY(thumb);
        QCOMPARE(thumb->Title, u"Strand"_s);
        QCOMPARE(thumb->FileName, u"img.jpg"_s);
        // The library found under the other spelling stays in use. A second one beside it would
        // split the folder's texts between two files. The entry itself takes over the spelling of
        // the file on disk.
        QVERIFY(!QFile::exists(lib(*m_dir)));
    }

    // A kill after any write of an append, a rewrite, a delete or a compaction loses no
    // title, doubles no entry and leaves a library that reads right.
    void killedAtEveryWrite_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char *operation : {"append", "rewrite", "delete", "compact"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }
    void killedAtEveryWrite()
    {
        QFETCH(QString, operation);
        bool completed = false;
        // Runs the operation on a fresh library each time and lets one more write through. If it
        // takes five writes, the runs with 0 to 4 are cut off and the run with 5 completes and
        // ends the loop. The limit of 200 only keeps a run that never completes from looping on;
        // the check at the end then fails.
        for (int allowed = 0; !completed && allowed < 200; ++allowed) {
            QTemporaryDir dir;
            libraryWithTexts(dir);
            if (operation == u"compact"_s) {
                // More than half of the records deleted, so that closing compacts.
                TThumbList list;
                // Opened with false so that this list does not compact on closing: the deleted
                // records have to be there for the list under the gate. Three rounds over three
                // entries make nine rewrites, against three live records.
                list.OpenFolder(dir.path(), false);
                scanToEnd(list);
                for (int round = 0; round < 3; ++round)
                    for (int i = 0; i < list.Count(); ++i)
                        list.UpdateThumb(*list.Thumbs(i));
            }
            if (operation == u"append"_s)
                QVERIFY(PF::writeQt(PF::gradient(70, 50), dir.filePath(u"p4.jpg"_s), "jpeg"));
            QString rewritten;
            {
                // Declared before the list and so destroyed after it: whatever the list still
                // writes while it goes away meets the gate too.
                KillAfterWrites kill(allowed);
                TThumbList list;
                list.OpenFolder(dir.path(), operation == u"compact"_s);
                scanToEnd(list);
                if (operation == u"rewrite"_s) {
                    TThumb &thumb = *list.Thumbs(list.IndexOf(u"p2.jpg"_s));
                    thumb.Title = u"Neuer Titel"_s;
                    list.UpdateThumb(thumb);
                } else if (operation == u"delete"_s) {
                    list.Delete(list.IndexOf(u"p3.jpg"_s));
                }
                // Closes the library here, while the gate is set. The compaction happens on
                // closing, so its writes must have been asked for before killed() is read.
                list.Clear();
                completed = !kill.killed();
            }
            checkConsistent(dir.filePath(u"Thumbs.Lib"_s), false);
            // A failed check in the helper returns only from the helper, so the test has to stop
            // by itself, before later rounds bury the first failure under more of them.
            if (QTest::currentTestFailed())
                return;

            TThumbList reopened;
            reopened.OpenFolder(dir.path(), false);
            scanToEnd(reopened);
            // The kill stops writes to the library, not the picture files. An added picture whose
            // record was lost is found by the next scan, and so is p3.jpg, whose entry was deleted
            // but whose file was not.
            const int pictures = operation == u"append"_s ? 4 : 3;
            QCOMPARE(reopened.Count(), pictures);
            for (const QString &name : {u"p1.jpg"_s, u"p2.jpg"_s, u"p3.jpg"_s}) {
                const TThumb *thumb = reopened.Thumbs(reopened.IndexOf(name));
                QVERIFY(thumb);
                // A cut may leave the state before or after the operation, nothing else: p2.jpg
                // has its old or its new title, p3.jpg its old one or none, and all others are
                // unchanged.
                QStringList titles{u"Titel "_s + name};
                if (name == u"p2.jpg"_s && operation == u"rewrite"_s)
                    titles << u"Neuer Titel"_s;
                if (name == u"p3.jpg"_s && operation == u"delete"_s)
                    titles << QString(); // deleted, then found again by the scan
                QVERIFY2(titles.contains(thumb->Title),
                         qPrintable(u"%1 after %2 writes: \"%3\""_s.arg(name).arg(allowed).arg(
                             thumb->Title)));
            }
            reopened.Clear();
            checkConsistent(dir.filePath(u"Thumbs.Lib"_s), true);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(completed); // every write was interrupted once
    }

    // A library whose index is full takes no more records; the list says how many of its
    // entries it could not store.
    void fullLibraryCountsWhatItCannotStore()
    {
        // 1000 index blocks with 99 slots each make 99000 records, all of them deleted. The header
        // gives both counts, each block begins with the position of the next, and the last one has
        // 0 there to end the chain. No record data is needed.
        QByteArray bytes(8 + 1000 * 800, '\0');
        qToLittleEndian<qint32>(99000, bytes.data());
        qToLittleEndian<qint32>(99000, bytes.data() + 4);
        for (int block = 0; block < 1000; ++block) {
            char *at = bytes.data() + 8 + block * 800;
            qToLittleEndian<qint32>(block < 999 ? 8 + (block + 1) * 800 : 0, at);
            for (int slot = 1; slot <= 99; ++slot)
                qToLittleEndian<qint32>(-1, at + 8 * slot); // deleted records
        }
        QVERIFY(writeAll(lib(*m_dir), bytes));
        touch(m_dir->filePath(u"a.wav"_s));
        touch(m_dir->filePath(u"b.wav"_s));
        TThumbList list;
        // Opened with false: a compaction would drop the deleted records and make the room this
        // test must do without.
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        // Entries that could not be stored are in the list all the same; they are missing only
        // from the library.
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.UnstoredCount(), 2);
        QVERIFY(list.Store()->Full());
    }

    // A picture too large to decode stays in the list as a picture without a thumbnail,
    // with the size its header gives.
    void pictureTooLargeToDecodeKeepsItsEntry()
    {
        QVERIFY(writeAll(m_dir->filePath(u"riesig.tif"_s), PF::tiffClaiming(30000, 30000)));
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        QCOMPARE(list.Count(), 1);
        const TThumb &thumb = *list.Thumbs(0);
        QCOMPARE(thumb.Kind, fkPicture);
        // Kind and NoPicture are independent: the file counts as a picture because its header can
        // be read, although nothing could be decoded. A file without any picture data, like
        // "fake.png" in folderOfAllKinds, gets no entry at all.
        QVERIFY(thumb.NoPicture);
        QCOMPARE(QSize(thumb.Width, thumb.Height), QSize(30000, 30000));
    }

    // A record's file name that reaches outside the folder is never used.
    void recordNamesWithPathsAreIgnored()
    {
        touch(m_dir->filePath(u"inside.wav"_s));
        QDir(m_dir->path()).mkdir(u"sub"_s);
        touch(m_dir->filePath(u"sub/x.wav"_s));
        {
            TFileSystem store(lib(*m_dir));
            // "sub/x.wav" exists, so its record must be refused for the path in its name and not
            // because the file is missing.
            for (const QString &name : {u"../inside.wav"_s, u"sub/x.wav"_s, u".."_s}) {
                TThumb thumb;
                thumb.FileName = name;
                thumb.Kind = fkSound;
                store.Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); });
            }
        }
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Thumbs(0)->FileName, u"inside.wav"_s);
        // The three records are marked deleted, so later openings do not meet them again.
        QCOMPARE(list.Store()->DeletedCount(), 3);
    }

    void readOnlyFolderUsesTemporaryLibrary()
    {
        QVERIFY(PF::writeQt(PF::gradient(100, 60), m_dir->filePath(u"p.jpg"_s), "jpeg"));
        // A folder that cannot hold a library: where "Thumbs.Lib" should be there is a
        // folder of that name. (Permissions do not stop root, and an immutable folder
        // would outlive a test that aborts.)
        QVERIFY(QDir(m_dir->path()).mkdir(u"Thumbs.Lib"_s));

        QString tempLibrary;
        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), true);
            scanToEnd(list);
            QVERIFY(list.TempStore());
            tempLibrary = list.Store()->FileName();
            QVERIFY(QFileInfo(tempLibrary).fileName().startsWith(u"THBS"_s));
            // In a folder of its own that only this user may enter, readable only by them.
            const QFileInfo folder(QFileInfo(tempLibrary).absolutePath());
            QVERIFY(folder.fileName().startsWith(u"kvp-"_s));
            QCOMPARE(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup),
                     QFileDevice::Permissions());
            QCOMPARE(QFileInfo(tempLibrary).permissions() &
                         (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                     QFileDevice::Permissions());
            QCOMPARE(list.Count(), 1);
            list.Thumbs(0)->LoadThumbnail();
            QCOMPARE(list.Thumbs(0)->Image.size(), QSize(80, 48));
        }
        // The temporary library goes away together with the list that made it, while the folder
        // that stands in the way is left alone.
        QVERIFY(!QFile::exists(tempLibrary));
        QVERIFY(QFileInfo(lib(*m_dir)).isDir());
    }

    // A folder whose library cannot be written (here the write gate refuses its files)
    // keeps its entries in this user's library: it takes in the folder's own texts, what
    // the user writes wins and survives, a second opening makes no thumbnail anew, and a
    // folder that can be written again takes everything back into its own library.
    void unwritableFolderKeepsTextsInTheUserLibrary()
    {
        libraryWithTexts(*m_dir);
        QVERIFY(PF::writeQt(PF::gradient(90, 60), m_dir->filePath(u"p4.jpg"_s), "jpeg"));
        // Compared further down to show that nothing was written to the folder's library while the
        // gate was closed.
        const QByteArray ownLibrary = readAll(lib(*m_dir));
        QTemporaryDir userRoot;
        // A second temporary folder, outside the one the gate refuses, so that the user's library
        // can be written and the real one of whoever runs the test is not touched.
        TUserLibraries::Root = userRoot.path();
        const QString folder = IncludeBackslash(m_dir->path());
        TFileSystem::WriteGate = [&](const QString &file) { return !file.startsWith(folder); };
        const auto title = [](const TThumbList &list, const QString &name) {
            const TThumb *thumb = list.Thumbs(list.IndexOf(name));
            return thumb ? thumb->Title : u"(none)"_s;
        };

        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), true);
            scanToEnd(list);
            QCOMPARE(list.Place(), TThumbList::StorePlace::User);
            QCOMPARE(list.Count(), 4);
            QCOMPARE(title(list, u"p1.jpg"_s), u"Titel p1.jpg"_s);
            TThumb &second = *list.Thumbs(list.IndexOf(u"p2.jpg"_s));
            second.Title = u"Mein Titel"_s;
            list.UpdateThumb(second);
        }
        QVERIFY(StoreMotiveTexts(m_dir->filePath(u"p4.jpg"_s), u"Vierter"_s, {}));
        // Clears a title that the folder's own library still has. An empty text is a choice of the
        // user too, and must not be filled again from the older copy, neither at the next opening
        // nor when the texts move back.
        QVERIFY(StoreMotiveTexts(m_dir->filePath(u"p3.jpg"_s), QString(), {}));
        QCOMPARE(readAll(lib(*m_dir)), ownLibrary);
        const auto texts = ReadLibraryTexts(m_dir->path());
        QCOMPARE(texts.value(u"p2.jpg"_s).title, u"Mein Titel"_s);
        QCOMPARE(texts.value(u"p1.jpg"_s).title, u"Titel p1.jpg"_s);

        {
            TThumbList list;
            int madeAnew = 0;
            // Counts the events that stand for a thumbnail made or renewed. With 0, all four
            // entries came from the user's library, including p4.jpg, which the folder's own
            // library does not know.
            list.OnListChange = [&](TThumbNotifyType type, int) {
                madeAnew += type == tnNewFile || type == tnUpdateFile;
            };
            list.OpenFolder(m_dir->path(), true);
            scanToEnd(list);
            QCOMPARE(madeAnew, 0);
            QCOMPARE(title(list, u"p2.jpg"_s), u"Mein Titel"_s);
            QCOMPARE(title(list, u"p4.jpg"_s), u"Vierter"_s);
            QCOMPARE(title(list, u"p3.jpg"_s), QString());
            for (int i = 0; i < list.Count(); ++i) {
                list.Thumbs(i)->LoadThumbnail();
                QVERIFY(!list.Thumbs(i)->Image.isNull());
            }
        }

        TFileSystem::WriteGate = nullptr;
        {
            TThumbList list;
            list.OpenFolder(m_dir->path(), true);
            scanToEnd(list);
            QCOMPARE(list.Place(), TThumbList::StorePlace::Folder);
            QCOMPARE(list.Count(), 4);
        }
        // Checked before Root is cleared, since the path depends on it. Once Root no longer points
        // to userRoot, the texts read below cannot come from there and must be in the folder's own
        // library.
        QVERIFY(!QFile::exists(TUserLibraries::PathFor(m_dir->path())));
        TUserLibraries::Root.clear();
        const auto taken = ReadLibraryTexts(m_dir->path());
        QCOMPARE(taken.value(u"p2.jpg"_s).title, u"Mein Titel"_s);
        QCOMPARE(taken.value(u"p4.jpg"_s).title, u"Vierter"_s);
        QCOMPARE(taken.value(u"p3.jpg"_s).title, QString());
        QCOMPARE(taken.value(u"p1.jpg"_s).title, u"Titel p1.jpg"_s);
    }

    // A folder whose disk is full: the texts go to this user's library (on another disk)
    // and reach the folder's own library at its first opening once there is room.
    void fullFolderKeepsTextsInTheUserLibrary()
    {
        TFullDisk disk(m_dir->filePath(u"disk"_s));
        if (!disk.mounted())
            QSKIP("needs a small file system of its own (mount, as root)");
        const QString folder = QFileInfo(disk.path(u"p1.jpg"_s)).absolutePath();
        QVERIFY(PF::writeQt(PF::gradient(100, 60), disk.path(u"p1.jpg"_s), "jpeg"));
        {
            TThumbList list;
            list.OpenFolder(folder, false);
            scanToEnd(list);
            QCOMPARE(list.Place(), TThumbList::StorePlace::Folder);
        }
        QTemporaryDir userRoot;
        TUserLibraries::Root = userRoot.path();
        // Declared after userRoot and so run before it is destroyed: Root stops pointing to the
        // folder before the folder is deleted, also when a check returns early.
        const auto cleanUp = qScopeGuard([] { TUserLibraries::Root.clear(); });
        disk.fill();

        // Longer than the room left in the library's last page of the file system.
        const QStringList description{QString(6000, u'x')};
        const TStoredTexts stored =
            StoreMotiveTexts(disk.path(u"p1.jpg"_s), u"Erster"_s, description);
        QCOMPARE(stored.where, TStoredTexts::Where::UserLibrary);
        QCOMPARE(stored.keptIn, TUserLibraries::PathFor(folder));
        QVERIFY(stored.keptIn.startsWith(userRoot.path()));
        QCOMPARE(ReadLibraryTexts(folder).value(u"p1.jpg"_s).title, u"Erster"_s);

        QVERIFY(QFile::remove(disk.path(u"filler"_s)));
        {
            TThumbList list;
            list.OpenFolder(folder, false);
            // Checked without waiting for the scan, since opening the folder is what has to move
            // the texts back.
            QCOMPARE(list.Place(), TThumbList::StorePlace::Folder);
        }
        QVERIFY(!QFile::exists(stored.keptIn));
        QCOMPARE(ReadLibraryTexts(folder).value(u"p1.jpg"_s).title, u"Erster"_s);
        QCOMPARE(ReadLibraryTexts(folder).value(u"p1.jpg"_s).description, description);
    }

    void closingCompactsWhenMostRecordsAreDeleted()
    {
        TThumbList list;
        list.OpenFolder(m_dir->path(), true);
        scanToEnd(list);
        for (int i = 0; i < 4; ++i) {
            auto thumb = std::make_unique<TThumb>();
            thumb->FileName = u"f%1.mp3"_s.arg(i);
            list.AddThumb(thumb);
        }
        // Removing the front entry moves all later ones up by one place, so the three calls
        // renumber 3, 2 and 1 entries. What remains is f3.mp3 as the only live record among far
        // more deleted ones.
        list.Delete(0);
        list.Delete(0);
        list.Delete(0); // 4 + 3 rewrites = 7 records, 6 deleted
        // Clear closes the library, which is when it is compacted. The store below has to be
        // opened after that to see the result.
        list.Clear();
        TFileSystem store(lib(*m_dir));
        QCOMPARE(store.RecordCount(), 1);
        QCOMPARE(store.DeletedCount(), 0);
    }

    void addingKnownFileSelectionAndClones()
    {
        touch(m_dir->filePath(u"scanned.wav"_s));
        QTemporaryDir elsewhere;
        touch(elsewhere.filePath(u"added.mp3"_s));
        TThumbList list;
        list.OpenFolder(m_dir->path(), false);
        scanToEnd(list);
        // A scanned file added again is the entry the scan made, with its texts.
        QCOMPARE(list.AddFile(m_dir->filePath(u"scanned.wav"_s), u"CD"_s, u"ignored"_s), 0);
        QCOMPARE(list.Count(), 1);
        QVERIFY(list.Thumbs(0)->Comment.isEmpty());

        // A file from outside the opened folder gets an entry as well, and since it is new, it
        // takes the comment given here.
        const int index = list.AddFile(elsewhere.filePath(u"added.mp3"_s), u"CD"_s, u"Kommentar"_s);
        QVERIFY(index >= 0);
        QCOMPARE(list.Count(), 2);

        list.SetSelected(index, true);
        // An index beyond the end is ignored when selecting and counts as not selected when asked
        // for.
        list.SetSelected(99, true);
        QVERIFY(list.Selected(index));
        QVERIFY(!list.Selected(99));

        TThumb &original = *list.Thumbs(index);
        original.Title = u"Lied"_s;
        TThumbList other;
        // The clone has the texts, also a title not yet stored, but belongs to no place so far:
        // order and record number are -1 until a list takes it in, and the selection is not
        // copied.
        const std::unique_ptr<TThumb> copy = original.Clone(&other);
        QCOMPARE(copy->Owner, &other);
        QCOMPARE(copy->Title, u"Lied"_s);
        QCOMPARE(copy->Comment, u"Kommentar"_s);
        QCOMPARE(copy->Order, -1);
        QCOMPARE(copy->RecordNo, -1);
        QVERIFY(!copy->Selected);

        list.Delete(index);
        QCOMPARE(list.Count(), 1);
    }

    void updateBeforeAddIsAnError()
    {
        TThumbList list;
        TThumb stranger;
        // The entry was never added to a list, so it has no record to replace. This is an error in
        // the calling code and is reported by an exception, not skipped silently.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, list.UpdateThumb(stranger));
    }

private:
    // Outlives the lists that the tests keep as local variables, so their libraries are closed
    // before init replaces the folder and deletes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Starts an application object without a window system. That is enough for the event loop on which
// the waits above depend.
QTEST_GUILESS_MAIN(TestThumbList)
#include "tst_thumblist.moc"
