/*
 * Tests TFileSystem, a store of numbered records in one file, both through its methods and byte by
 * byte on disk. The checks rely on this layout: two little-endian 32-bit counts (records, deleted
 * records), then 800-byte index blocks from offset 8 on, chained by a link in their first four
 * bytes, with the offset and length of slot n (1 to 99) at byte 8 * n of its block. Many tests
 * fill a store in an inner scope, because leaving it closes the store, and then examine the file
 * or reopen it. The damage tests go the other way: they write or patch bytes and open a store on
 * them. Every run starts in an empty folder of its own, so no test depends on another.
 */
#include "platform/filelock.h"
#include "testsupport.h"
#include "thumbs/filesystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Records of the tests: one string each.
TFileSystem::SaveRecordProc text(const QString &value)
{
    // Captured by value, since the returned function runs after the argument, often a temporary,
    // may be gone.
    return [value](TRecordWriter &w) { w.WriteString(value); };
}

QString readText(TFileSystem &store, qint32 recordNo, bool *found = nullptr)
{
    QString value;
    // Read returns false for a deleted record or a number out of range, and the result is then an
    // empty string; `found` tells that from a stored empty text. Exceptions pass through, which
    // the tests of damaged records count on.
    const bool ok = store.Read(recordNo, [&](TRecordReader &r) { value = r.ReadString(); });
    if (found)
        *found = ok;
    return value;
}

// Trouble is put into the list as extra entries instead of being dropped, so a comparison with the
// expected texts also fails on an unreadable record or a damaged index.
QStringList liveTexts(TFileSystem &store)
{
    QStringList texts;
    const bool whole =
        store.ReadEach([&](qint32, TRecordReader &r) { texts.append(r.ReadString()); },
                       [&](qint32 n) { texts.append(u"unreadable %1"_s.arg(n)); });
    if (!whole)
        texts.append(u"damaged index"_s);
    return texts;
}

// There is no range check: four bytes must exist at `offset`.
qint32 intAt(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

} // namespace

class TestFileSystem : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each row of a data-driven one.
    // It only sets the path; the library itself does not exist until a store or a test writes it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_lib = m_dir->filePath(u"Thumbs.Lib"_s);
    }

    void newFileIsHeaderAndOneBlockAndVanishesWhenEmpty()
    {
        {
            TFileSystem store(m_lib);
            QVERIFY(store.IsOpen());
            QVERIFY(!store.ReadOnly());
            QCOMPARE(store.Cursor, 0);
            // 808 is the 8-byte header plus one 800-byte block; all zero means no records, no
            // deletions and no further block. The store is still open here, so the bytes must
            // already have reached the file.
            QCOMPARE(readAll(m_lib), QByteArray(808, '\0'));
        }
        QVERIFY(!QFile::exists(m_lib));
    }

    void secondBlockStartsAtRecord100()
    {
        {
            TFileSystem store(m_lib);
            for (int i = 1; i <= 100; ++i) {
                QVERIFY(store.Append(text(QString::number(i))));
                QCOMPARE(store.Cursor, i);
            }
            // A block has 99 slots, so records 1 to 99 fill the first one and record 100 needs the
            // second.
            QCOMPARE(store.BlockCount(), 2);
            TFileSystem::Slot slot;
            QVERIFY(store.SlotOf(100, &slot));
            // The new block comes before the record that made it necessary.
            QVERIFY(slot.offset > store.BlockPosition(2));
            QCOMPARE(readText(store, 100), u"100"_s);
        }
        const QByteArray bytes = readAll(m_lib);
        QCOMPARE(intAt(bytes, 0), 100);
        QCOMPARE(intAt(bytes, 4), 0);
        // The first block starts at 8, so its link to the next block is at 8; the zero at 12 is
        // the rest of the unused eight bytes before slot 1.
        const qint32 secondBlock = intAt(bytes, 8);
        QVERIFY(secondBlock > 808);
        QCOMPARE(intAt(bytes, 12), 0);
        // Record 100 sits in slot 1 of the second block: 4-byte length, then "100".
        const qint32 offset = intAt(bytes, secondBlock + 8);
        // The stored length counts the 4-byte string length as well: 4 + 3 = 7.
        QCOMPARE(intAt(bytes, secondBlock + 12), 7);
        QCOMPARE(bytes.mid(offset + 4, 3), QByteArray("100"));

        TFileSystem reopened(m_lib);
        QCOMPARE(reopened.RecordCount(), 100);
        QCOMPARE(liveTexts(reopened).size(), 100);
    }

    void deletedRecordsAreSkipped()
    {
        TFileSystem store(m_lib);
        for (int i = 1; i <= 6; ++i)
            store.Append(text(QString::number(i)));
        store.Delete(5);
        // The second delete of the same record must not raise the count again.
        store.Delete(5);
        QCOMPARE(store.DeletedCount(), 1);
        QCOMPARE(store.Cursor, 5);
        bool found = true;
        readText(store, 5, &found);
        QVERIFY(!found);
        QCOMPARE(liveTexts(store), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s}));
        TFileSystem::Slot slot;
        QVERIFY(store.SlotOf(5, &slot));
        // Deleting overwrites only the offset, with -1; the length stays at 4 + 1 = 5 and the
        // number stays taken, so record 6 is still record 6.
        QCOMPARE(slot.offset, -1);
        QCOMPARE(slot.length, 5);
    }

    void readOutsideTheRecordsFails_data()
    {
        QTest::addColumn<qint32>("recordNo");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
        // The test stores two records, so 3 is the first number past the end.
        QTest::newRow("beyond") << 3;
    }
    void readOutsideTheRecordsFails()
    {
        QFETCH(qint32, recordNo);
        TFileSystem store(m_lib);
        store.Append(text(u"a"_s));
        store.Append(text(u"b"_s));
        bool called = false;
        QVERIFY(!store.Read(recordNo, [&](TRecordReader &) { called = true; }));
        // A refused read must not hand the callback a reader at all.
        QVERIFY(!called);
    }

    void compactionRenumbers()
    {
        {
            TFileSystem store(m_lib);
            for (int i = 1; i <= 10; ++i)
                store.Append(text(QString::number(i)));
            store.Delete(3);
            store.Delete(7);
            store.Compact();
            QCOMPARE(store.RecordCount(), 8);
            QCOMPARE(store.DeletedCount(), 0);
            // Without 3 and 7 the order is 1, 2, 4, 5, 6, 8, 9, 10, so the sixth record is now
            // "8". Numbers kept from before a compaction no longer fit.
            QCOMPARE(readText(store, 6), u"8"_s);
            QCOMPARE(store.Cursor, 6);
        }
        // The new file replaced the library; nothing else is left.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Thumbs.Lib"_s});
        const QByteArray bytes = readAll(m_lib);
        QCOMPARE(intAt(bytes, 0), 8);
        QCOMPARE(intAt(bytes, 4), 0);
        // The file holds no gaps: the header and block, seven one-digit records of 5 bytes and
        // "10" with 6, which makes 849 bytes.
        QCOMPARE(bytes.size(), 808 + 7 * (4 + 1) + (4 + 2));
    }

    void compactionAcrossBlocks()
    {
        TFileSystem store(m_lib);
        for (int i = 1; i <= 250; ++i)
            store.Append(text(QString::number(i)));
        // Deletes 1, 6, 11 up to 246, 50 records in all, so that each group of five keeps its last
        // four.
        for (int i = 1; i <= 250; i += 5)
            store.Delete(i);
        store.Compact();
        QCOMPARE(store.RecordCount(), 200);
        // 200 records need three blocks, as two hold only 198.
        QCOMPARE(store.BlockCount(), 3);
        const QStringList texts = liveTexts(store);
        QCOMPARE(texts.size(), 200);
        QCOMPARE(texts.first(), u"2"_s);
        // The 100th survivor is the first record of the second block; with four kept from each
        // five it closes the 25th group, hence 25 * 5 = 125.
        QCOMPARE(texts.at(99), u"125"_s);
        QCOMPARE(texts.last(), u"250"_s);
        QVERIFY(store.Append(text(u"new"_s)));
        QCOMPARE(readText(store, 201), u"new"_s);
    }

    void noCompactionWhileSharedOrWithoutDeletions()
    {
        TFileSystem store(m_lib);
        store.Append(text(u"a"_s));
        store.Append(text(u"b"_s));
        const QByteArray before = readAll(m_lib);
        // With nothing deleted, compaction must leave the file as it is, byte for byte.
        store.Compact();
        QCOMPARE(readAll(m_lib), before);

        store.Delete(1);
        {
            TFileSystem second(m_lib);
            QCOMPARE(TFileSystem::OpenCount(m_lib), 2);
            // Renumbering now would pull the record numbers from under `second`, so the call does
            // nothing until that store is closed.
            store.Compact();
            QCOMPARE(store.RecordCount(), 2);
            QCOMPARE(second.RecordCount(), 2);
        }
        store.Compact();
        QCOMPARE(store.RecordCount(), 1);
    }

    // Two objects on one file see each other's appends and deletes.
    void sharedStoresStayConsistent()
    {
        TFileSystem first(m_lib);
        TFileSystem second(m_dir->filePath(u"THUMBS.LIB"_s).left(m_lib.size() - 10) +
                           u"Thumbs.Lib"_s);
        first.Append(text(u"one"_s));
        second.Append(text(u"two"_s));
        QCOMPARE(second.Cursor, 2);
        QCOMPARE(liveTexts(first), QStringList({u"one"_s, u"two"_s}));
        first.Delete(1);
        QCOMPARE(liveTexts(second), QStringList({u"two"_s}));
    }

    // A store that opened a new library must not delete it while another store's records
    // are in it.
    void emptyStoreKeepsRecordsAnotherStoreWrote()
    {
        {
            TFileSystem first(m_lib);
            {
                TFileSystem second(m_lib);
                QVERIFY(second.Append(text(u"kept"_s)));
            }
        }
        QVERIFY(QFile::exists(m_lib));
        TFileSystem reopened(m_lib);
        QCOMPARE(liveTexts(reopened), QStringList({u"kept"_s}));
    }

    void readOnlyStoreWritesNothing()
    {
        {
            TFileSystem store(m_lib);
            store.Append(text(u"kept"_s));
        }
        // Opened for reading only, as it is when the file cannot be written (a CD) and as
        // exporting opens libraries.
        const QByteArray before = readAll(m_lib);
        TFileSystem store(m_lib, TFileSystem::Access::ReadOnly);
        QVERIFY(store.ReadOnly());
        QCOMPARE(readText(store, 1), u"kept"_s);
        QVERIFY(!store.Append(text(u"lost"_s)));
        // The cursor still stands where the read put it; a refused append does not move it.
        QCOMPARE(store.Cursor, 1);
        store.Delete(1);
        store.Compact();
        QCOMPARE(readAll(m_lib), before);
    }

    // Opening for reading only never creates a library.
    void readOnlyAccessCreatesNothing()
    {
        TFileSystem store(m_lib, TFileSystem::Access::ReadOnly);
        QVERIFY(!store.IsOpen());
        QVERIFY(!store.Append(text(u"nothing"_s)));
        QVERIFY(!QFile::exists(m_lib));
    }

    // A full table of 1000 blocks takes no further record and writes nothing.
    void indexTableLimit()
    {
        // The header and 1000 chained blocks with no record bytes: marking every slot deleted
        // makes the index valid without any. 1000 * 99 gives the 99000 in both counts.
        QByteArray bytes(8 + 1000 * 800, '\0');
        qToLittleEndian<qint32>(99000, bytes.data());
        for (int block = 0; block < 1000; ++block) {
            char *at = bytes.data() + 8 + block * 800;
            // Block 0 links to 808, block 1 to 1608 and so on; the last link is 0 and ends the
            // chain.
            qToLittleEndian<qint32>(block < 999 ? 8 + (block + 1) * 800 : 0, at);
            for (int slot = 1; slot <= 99; ++slot)
                qToLittleEndian<qint32>(-1, at + 8 * slot); // deleted records
        }
        qToLittleEndian<qint32>(99000, bytes.data() + 4);
        QVERIFY(writeAll(m_lib, bytes));
        TFileSystem store(m_lib);
        QVERIFY(!store.Damaged());
        QCOMPARE(store.BlockCount(), 1000);
        QVERIFY(!store.Append(text(u"one too many"_s)));
        QCOMPARE(store.RecordCount(), 99000);
        QCOMPARE(readAll(m_lib), bytes);
    }

    void writerErrorLeavesStoreUnchanged()
    {
        TFileSystem store(m_lib);
        store.Append(text(u"a"_s));
        const QByteArray before = readAll(m_lib);
        // The writer fails after it has produced an integer, so this shows that a half-written
        // record leaves neither bytes nor a count behind.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.Append([](TRecordWriter &w) {
            w.WriteInt(1);
            throw std::runtime_error("writer failed");
        }));
        QCOMPARE(store.Cursor, 1);
        QCOMPARE(store.RecordCount(), 1);
        QCOMPARE(readAll(m_lib), before);
        // An empty callback is a mistake of the caller and throws, unlike a bad record number,
        // which returns false.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, store.Append({}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, store.Read(1, {}));
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Following these links without a check would never end, as block 2 names itself as its
        // successor.
        QByteArray loop(808 + 800, '\0');
        qToLittleEndian<qint32>(1, loop.data());
        qToLittleEndian<qint32>(808, loop.data() + 8);   // block 1 -> block 2
        qToLittleEndian<qint32>(808, loop.data() + 808); // block 2 -> itself
        QTest::newRow("looping chain") << loop;
        QTest::newRow("truncated header") << QByteArray(5, '\0');
        QByteArray counts(808, '\0');
        // One block offers 99 slots, too few for the 500 records claimed.
        qToLittleEndian<qint32>(500, counts.data());
        QTest::newRow("more records than slots") << counts;
        QByteArray link(808, '\0');
        qToLittleEndian<qint32>(1 << 30, link.data() + 8);
        QTest::newRow("link beyond the file") << link;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeAll(m_lib, bytes));
        TFileSystem store(m_lib);
        QVERIFY(store.Damaged());
        int read = 0;
        store.ReadEach([&](qint32, TRecordReader &) { ++read; }, [&](qint32) { ++read; });
        // Neither callback may run: on a damaged index no record is even reported as unreadable.
        QCOMPARE(read, 0);
        QVERIFY(!store.Append(text(u"x"_s)));
    }

    void recordOutsideTheFileIsReported()
    {
        {
            TFileSystem store(m_lib);
            store.Append(text(u"a long enough record"_s));
        }
        QFile file(m_lib);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(812); // the record's bytes are gone
        file.close();
        TFileSystem store(m_lib);
        // The cut leaves the index whole, so opening finds nothing wrong; the loss shows only when
        // the record is read, and then as an exception, not as "not found".
        QVERIFY(!store.Damaged());
        QVERIFY_THROWS_EXCEPTION(TStoreDamaged, readText(store, 1));
    }

    // Another process holding the library (as every open store does) keeps this one from
    // renumbering the records under it or removing the file.
    void anotherProcessKeepsTheFile()
    {
        // Takes a shared lock on the byte through a file handle of its own. The file must exist
        // already, since it is opened for reading only; closing the handle gives up the lock.
        const auto holdLikeAnotherProcess = [this](QFile &other) {
            other.setFileName(m_lib);
            return other.open(QIODevice::ReadOnly) &&
                   TryLockFileByte(other, 0x7FFF'FFF1, TLockKind::Shared);
        };
        {
            TFileSystem store(m_lib);
            for (int i = 1; i <= 4; ++i)
                store.Append(text(QString::number(i)));
            store.Delete(1);
            store.Delete(2);
            QFile other;
            QVERIFY(holdLikeAnotherProcess(other));
            store.Compact();
            QCOMPARE(store.DeletedCount(), 2);
            QCOMPARE(readText(store, 4), u"4"_s);
            other.close();
            store.Compact();
            QCOMPARE(store.DeletedCount(), 0);
            // With records 1 and 2 gone, the former record 4 is number 2.
            QCOMPARE(readText(store, 2), u"4"_s);
        }
        QFile::remove(m_lib);
        // Declared outside the block so that the lock outlasts the store, whose closing is what is
        // tested.
        QFile other;
        {
            TFileSystem empty(m_lib);
            QVERIFY(holdLikeAnotherProcess(other));
        }
        QVERIFY(QFile::exists(m_lib)); // empty, but still open elsewhere
        other.close();
        {
            // Opening and closing is enough: a library that was already there and is empty is
            // removed too, once nobody else holds it.
            TFileSystem empty(m_lib);
        }
        QVERIFY(!QFile::exists(m_lib));
    }

    // Slots that point into bytes another record or an index block holds (a damaged or
    // crafted library) are not read: the first record keeps the bytes.
    void overlappingRecordsAreReadOnce()
    {
        {
            TFileSystem store(m_lib);
            for (const QString &value : {u"first"_s, u"second"_s, u"third"_s, u"fourth"_s})
                store.Append(text(value));
        }
        QByteArray bytes = readAll(m_lib);
        // Slot 1 lies at 8 + 8 = 16, after the header and the block's first eight bytes. Only
        // offsets are patched below; the lengths stay as written.
        const qint32 first = intAt(bytes, 8 + 8);
        qToLittleEndian<qint32>(first, bytes.data() + 8 + 16);     // slot 2: record 1 again
        qToLittleEndian<qint32>(first + 2, bytes.data() + 8 + 24); // slot 3: inside record 1
        qToLittleEndian<qint32>(100, bytes.data() + 8 + 32);       // slot 4: the index block
        QVERIFY(writeAll(m_lib, bytes));

        TFileSystem store(m_lib, TFileSystem::Access::ReadOnly);
        QStringList read;
        QList<qint32> refused;
        // Still returns true: the chain of blocks is sound, and the refused slots are reported one
        // by one.
        QVERIFY(store.ReadEach([&](qint32, TRecordReader &r) { read << r.ReadString(); },
                               [&](qint32 n) { refused << n; }));
        QCOMPARE(read, QStringList{u"first"_s});
        QCOMPARE(refused, (QList<qint32>{2, 3, 4}));
    }

    // Records are read through a buffer a large read at a time: records that cross its
    // end, records larger than it and records out of file order all read whole.
    void readEachReadsEveryRecordWhole_data()
    {
        QTest::addColumn<bool>("outOfFileOrder");
        QTest::newRow("in file order") << false;
        QTest::newRow("out of file order") << true;
    }

    void readEachReadsEveryRecordWhole()
    {
        QFETCH(bool, outOfFileOrder);
        const QList<int> sizes = {10, 700'000, 400'000, 2'500'000, 30, 1 << 20, 5};
        QList<QByteArray> records;
        for (int i = 0; i < sizes.size(); ++i)
            records << QByteArray(sizes[i], char('a' + i));
        {
            TFileSystem store(m_lib);
            for (const QByteArray &record : records)
                QVERIFY(store.Append([&](TRecordWriter &w) { w.WriteBuffer(record); }));
        }
        if (outOfFileOrder) { // slots 2 and 5 trade places
            QByteArray bytes = readAll(m_lib);
            // Swaps all eight bytes of a slot, offset and length together, so each slot still
            // describes a whole record. The expected list follows with the zero-based places 1 and
            // 4.
            for (int field = 0; field < 8; ++field)
                std::swap(bytes[8 + 8 * 2 + field], bytes[8 + 8 * 5 + field]);
            QVERIFY(writeAll(m_lib, bytes));
            records.swapItemsAt(1, 4);
        }
        TFileSystem store(m_lib, TFileSystem::Access::ReadOnly);
        QList<QByteArray> read;
        // QFAIL leaves only the callback, not the test, but still marks the test as failed.
        QVERIFY(store.ReadEach(
            [&](qint32, TRecordReader &r) { read << r.ReadBuffer(r.remaining()).toByteArray(); },
            [](qint32 n) { QFAIL(qPrintable(u"record %1 unreadable"_s.arg(n))); }));
        // Must come before the loop, which would otherwise index past the end of a shorter list.
        QCOMPARE(read.size(), records.size());
        for (int i = 0; i < records.size(); ++i)
            QVERIFY2(read[i] == records[i], qPrintable(u"record %1"_s.arg(i + 1)));
    }

    void absurdStringLengthEndsTheRecord()
    {
        TFileSystem store(m_lib);
        store.Append([](TRecordWriter &w) {
            // ReadString takes the first integer for the string's length, about two thousand
            // million, while only four bytes follow. The slot itself is fine, so the error is
            // TRecordError and not TStoreDamaged.
            w.WriteInt(0x7FFFFFF0);
            w.WriteInt(1);
        });
        QVERIFY_THROWS_EXCEPTION(TRecordError, readText(store, 1));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_lib;
};

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
