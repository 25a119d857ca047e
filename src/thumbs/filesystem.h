#pragma once

#include "platform/filelock.h"
#include "thumbs/recordio.h"

#include <QFile>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// One entry per file in the process-wide table of open stores, so that several store
// objects on the same file stay consistent.
struct TEntryRec {
    QString FileName; // as the first opener passed it
    qint32 RefCount = 0;
    bool Shared = false; // a second object opened the file; stays set
    bool Busy = false;   // an object is writing the header or index
};

// The store was found damaged: its header, index chain or a record's place in the file
// cannot be right. The owner replaces the file.
struct TStoreDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One record's bytes cannot be read (its slot points outside the file); the index and the
// other records may be intact.
struct TRecordUnreadable : TStoreDamaged {
    using TStoreDamaged::TStoreDamaged;
};

// A numbered collection of variable-length records in one file: a header (record count,
// deleted count), a chain of 800-byte index blocks of 99 slots plus a link, and the
// records appended at the end. Records are deleted by marking their slot and reclaimed by
// compaction, which renumbers the live records 1..n.
//
// The store knows nothing of the records' contents: the owner writes and reads each
// record through a TRecordWriter or TRecordReader given to the callback of the call.
//
// Several processes may use one file: a store locks it while it writes and first takes in
// what the others wrote since (see Refresh). Records never change once written, so reading
// a record needs no lock.
class TFileSystem {
public:
    using SaveRecordProc = std::function<void(TRecordWriter &)>;
    using LoadRecordProc = std::function<void(TRecordReader &)>;

    static constexpr qint32 HeaderSize = 8;
    static constexpr qint32 BlockSize = 800;
    static constexpr qint32 SlotsPerBlock = 99;
    static constexpr qint32 MaxBlocks = 1000;

    enum class Access { ReadWrite, ReadOnly };

    // The byte of the file that the lock between processes names while one writes: held
    // exclusively while a store changes the header, the index or the end of the file,
    // shared while one reads the header or an index block.
    static constexpr qint64 WriteLockByte = 0x7FFF'FFF0;

    // Opens the file, creates it when it does not exist, or falls back to reading only.
    // With ReadOnly access the file is only read: never created, changed or deleted.
    explicit TFileSystem(const QString &fileName, Access access = Access::ReadWrite);
    // Closes the file; a store without records deletes its file when it was the last
    // object to hold it.
    ~TFileSystem();
    TFileSystem(const TFileSystem &) = delete;
    TFileSystem &operator=(const TFileSystem &) = delete;

    // False when the file could be opened neither for writing nor for reading.
    bool IsOpen() const { return m_file.isOpen(); }
    // Header or index chain cannot be right (truncated file, looping chain ...).
    bool Damaged() const { return m_damaged; }
    bool ReadOnly() const { return m_readOnly; }
    QString FileName() const { return m_fileName; }

    qint32 RecordCount() const { return m_recordCount; }
    // Every slot the index can have is used: no record can be appended until compaction.
    bool Full() const { return m_recordCount >= MaxBlocks * SlotsPerBlock; }
    // Another process kept the file locked longer than this store waits: what it wanted
    // to write (or read of the index) was not written. LockHolder() is that process's id,
    // 0 when the system does not tell.
    bool LockRefused() const { return m_lockRefused; }
    qint64 LockHolder() const { return m_lockHolder; }

    // How long the stores a thread opens from now on wait for another process's lock, in
    // all: once a wait has given up, a store only tries until it has a lock again, so a
    // process stopped while it holds the lock costs an operation this long, not this long
    // for every record. A window sets a short one for its own thread.
    static void SetThreadLockPatience(std::chrono::milliseconds patience);
    static std::chrono::milliseconds ThreadLockPatience();
    qint32 DeletedCount() const { return m_deletedCount; }
    qint32 BlockCount() const { return qint32(m_blockPositions.size()); }
    // Current record number: set by every read, append and delete; 0 before the first.
    qint32 Cursor = 0;

    // Appends one record written by save. False on a read-only store or when the index
    // is full; an exception from save leaves the store unchanged. With `expectedRecords`,
    // appends only when the store still holds that many records (no other process appended
    // since the caller last looked); otherwise sets *stale and writes nothing.
    bool Append(const SaveRecordProc &save, qint32 expectedRecords = -1, bool *stale = nullptr);
    // False for a number outside 1..RecordCount or a deleted record. Throws
    // TRecordUnreadable when the record's place lies outside the file, TStoreDamaged when
    // its index block cannot be read.
    bool Read(qint32 recordNo, const LoadRecordProc &load);
    void Delete(qint32 recordNo);
    // Removes deleted records by writing a new file beside this one and renaming it over.
    // Only a store that no other store (of any process) has open compacts.
    void Compact();
    // Takes in the records other processes appended and the deletions they made since this
    // store last looked: true when the record count changed.
    bool Refresh();
    // Reads every live record in number order, handing over its number. A record whose
    // bytes cannot be read goes to `unreadable` and the walk goes on. False (having read
    // what it could) when the index itself is damaged: then Salvage is what is left.
    bool ReadEach(const std::function<void(qint32 recordNo, TRecordReader &)> &load,
                  const std::function<void(qint32 recordNo)> &unreadable);
    // For a damaged store: reads every live record that the readable part of the index
    // chain still points at, in slot order, trusting neither the header's counts nor the
    // rest of the chain. Records whose place lies outside the file are skipped.
    void Salvage(const LoadRecordProc &load);

    // The slot of a record (for tests and diagnostics): offset and length, or nothing.
    struct Slot {
        qint32 offset = 0;
        qint32 length = 0;
    };
    bool SlotOf(qint32 recordNo, Slot *slot);
    qint64 BlockPosition(qint32 block) const { return m_blockPositions.value(block - 1); }

    // Number of stores holding the file (0 when none).
    static qint32 OpenCount(const QString &fileName);

    // Every write of every store, and every opening of a file for writing, passes this
    // gate first with the file's name; when it says no, the write does not happen and a
    // file to be opened for writing opens for reading only. Tests close it after a number
    // of writes to stand in for the program being killed at that moment, or for one file
    // to stand in for a folder the user may not write.
    static inline std::function<bool(const QString &fileName)> WriteGate;

private:
    class Lock;
    class ReadLock;
    class SequentialReader;
    bool lockByte(qint64 byte, TLockKind kind);
    using Block = std::array<qint32, 2 * (SlotsPerBlock + 1)>;

    void openLocked(Access access);
    void openOrCreate(Access access);
    bool initialize();
    void catchUp();
    void readHeaderAndChain();
    void repairCounts();
    void loadBlock(qint32 block, bool fresh = false);
    bool writeCurrentBlock();
    void writeHeader();
    bool addBlock();
    qint32 *locate(qint32 recordNo, bool fresh = false);
    bool readAt(qint64 pos, char *data, qint64 size);
    bool writeAt(qint64 pos, const char *data, qint64 size);
    bool enoughSpaceToCompact() const;
    std::vector<bool> overlapping(const std::vector<Slot> &recordSlots) const;
    void mapFile();
    QByteArrayView recordBytes(qint32 offset, qint32 length);

    QString m_fileName;
    QFile m_file;
    std::shared_ptr<TEntryRec> m_entry;
    bool m_readOnly = false;
    bool m_damaged = false;
    bool m_locked = false;      // this store holds the write lock
    bool m_lockRefused = false; // a wait gave up once; stays set
    bool m_lockGaveUp = false;  // the last wait gave up: try, do not wait
    qint64 m_lockHolder = 0;
    std::chrono::milliseconds m_lockPatience;
    qint32 m_recordCount = 0;
    qint32 m_deletedCount = 0;
    QList<qint64> m_blockPositions;
    Block m_block{};
    qint32 m_loadedBlock = 0;
    qint64 m_fileSize = 0;
    // Records are read through a map of the file as it was opened: no call into the
    // system per record. Records appended later are read from the file.
    const uchar *m_map = nullptr;
    qint64 m_mapSize = 0;
    QByteArray m_recordBuffer;
};
