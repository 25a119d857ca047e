#include "thumbs/filesystem.h"

#include "platform/filelock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The table of open stores, by file name. Names are compared exactly: on a file system
// that tells letter cases apart, "a/Thumbs.Lib" and "A/Thumbs.Lib" are two files. Owners
// find a library's name in any letter case before they open it. Stores live on the
// user-interface thread only.
QHash<QString, std::shared_ptr<TEntryRec>> &openFiles()
{
    static QHash<QString, std::shared_ptr<TEntryRec>> table;
    return table;
}

QString tableKey(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

// Compaction wants this much room beyond the file's own size.
constexpr qint64 kCompactReserve = 1'000'000;

// The bytes that the locks between processes name; records never reach them (every offset
// is a 32-bit number).
constexpr qint64 kWriteLockByte = TFileSystem::WriteLockByte;
// Held shared by every open store for its lifetime; exclusively only by a store that is
// alone on the file and replaces (compacts) or removes it.
constexpr qint64 kOpenLockByte = 0x7FFF'FFF1;
// How long a store waits for another process's write before it gives up: a write takes
// milliseconds; a lock held longer belongs to a hung or hostile process, and the program
// must not hang with it.
constexpr std::chrono::milliseconds kLockPatience = std::chrono::seconds(5);

thread_local std::chrono::milliseconds threadLockPatience = kLockPatience;

bool gateOpen(const QString &fileName)
{
    return !TFileSystem::WriteGate || TFileSystem::WriteGate(fileName);
}

} // namespace

void TFileSystem::SetThreadLockPatience(std::chrono::milliseconds patience)
{
    threadLockPatience = patience;
}

std::chrono::milliseconds TFileSystem::ThreadLockPatience()
{
    return threadLockPatience;
}

// Waits for the lock with growing pauses, up to the store's patience; after a wait that
// gave up only tries, until a lock is had again.
bool TFileSystem::lockByte(qint64 byte, TLockKind kind)
{
    if (TryLockFileByte(m_file, byte, kind)) {
        m_lockGaveUp = false;
        return true;
    }
    if (m_lockGaveUp)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + m_lockPatience;
    auto pause = std::chrono::microseconds(200);
    while (!TryLockFileByte(m_file, byte, kind)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            m_lockGaveUp = true;
            m_lockRefused = true;
            m_lockHolder = LockingProcess(m_file, byte);
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

// Guards the writing of header and index against other store objects on the same file,
// in this process and in others. Alone in the process the first part is free at once;
// shared, it waits (letting events run) while another object writes. Then it waits for
// other processes; held() is false when they kept the file too long.
class TFileSystem::Lock {
public:
    explicit Lock(TFileSystem &store) : m_store(store), m_entry(*store.m_entry)
    {
        while (m_entry.RefCount > 1 && m_entry.Busy)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_entry.Busy = true;
        m_store.m_locked = true;
        m_held = m_store.m_file.isOpen() &&
                 m_store.lockByte(kWriteLockByte,
                                  m_store.m_readOnly ? TLockKind::Shared : TLockKind::Exclusive);
    }
    ~Lock()
    {
        if (m_held)
            UnlockFileByte(m_store.m_file, kWriteLockByte);
        m_store.m_locked = false;
        m_entry.Busy = false;
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    bool held() const { return m_held; }

private:
    TFileSystem &m_store;
    TEntryRec &m_entry;
    bool m_held = false;
};

TFileSystem::TFileSystem(const QString &fileName, Access access)
    : m_fileName(fileName), m_file(fileName), m_lockPatience(threadLockPatience)
{
    auto &table = openFiles();
    auto &entry = table[tableKey(fileName)];
    if (entry) {
        ++entry->RefCount;
        entry->Shared = true;
    } else {
        entry = std::make_shared<TEntryRec>();
        entry->FileName = fileName;
        entry->RefCount = 1;
    }
    m_entry = entry;

    openLocked(access);
    if (IsOpen()) {
        Lock lock(*this);
        if (!m_readOnly && lock.held() && m_file.size() == 0 && !initialize())
            return;
        readHeaderAndChain();
        mapFile();
        if (!m_damaged) {
            if (lock.held())
                repairCounts();
            loadBlock(1);
        }
    }
    Cursor = 0;
}

// Another store that compacts or removes the file puts another file under its name, or
// none: the file opened must still be the one the name leads to once the lock is had.
void TFileSystem::openLocked(Access access)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        openOrCreate(access);
        if (!IsOpen() || !lockByte(kOpenLockByte, TLockKind::Shared) ||
            StillNamedBy(m_file, m_fileName))
            return;
        m_file.close(); // also lets go of its locks
        m_readOnly = false;
    }
}

// A new (empty) file gets an empty header and index block. Under the write lock, so that
// of two processes creating the library at once only one writes them.
bool TFileSystem::initialize()
{
    const QByteArray empty(HeaderSize + BlockSize, '\0');
    if (writeAt(0, empty.constData(), empty.size()))
        return true;
    QFile::remove(m_fileName);
    m_file.close();
    return false;
}

// A program killed while writing leaves the slots ahead of the header: every write puts
// the record first, its slot next and the header last. The slots tell the truth, so the
// counts are taken from them.
void TFileSystem::repairCounts()
{
    qint32 filled = 0;
    qint32 deleted = 0;
    bool ended = false;
    Block block;
    for (const qint64 position : std::as_const(m_blockPositions)) {
        if (!readAt(position, reinterpret_cast<char *>(block.data()), BlockSize))
            break;
        for (qint32 slot = 1; slot <= SlotsPerBlock && !ended; ++slot) {
            const qint32 offset = qFromLittleEndian(block[2 * slot]);
            if (offset == 0) {
                ended = true;
            } else {
                ++filled;
                deleted += offset == -1 ? 1 : 0;
            }
        }
        if (ended)
            break;
    }
    // Slots never run behind the header unless the file is damaged otherwise; such
    // records read as unreadable and their owner deletes them.
    if (filled < m_recordCount)
        return;
    if (filled == m_recordCount && deleted == m_deletedCount)
        return;
    m_recordCount = filled;
    m_deletedCount = deleted;
    writeHeader();
    m_file.flush();
}

void TFileSystem::mapFile()
{
    m_map = m_fileSize > 0 ? m_file.map(0, m_fileSize, QFileDevice::NoOptions) : nullptr;
    m_mapSize = m_map ? m_fileSize : 0;
}

QByteArrayView TFileSystem::recordBytes(qint32 offset, qint32 length)
{
    if (qint64(offset) + length <= m_mapSize)
        return QByteArrayView(reinterpret_cast<const char *>(m_map) + offset, length);
    m_recordBuffer.resize(length);
    if (!readAt(offset, m_recordBuffer.data(), length))
        throw TRecordUnreadable("record cannot be read");
    return m_recordBuffer;
}

TFileSystem::~TFileSystem()
{
    // Another object on the file, in this process or another, would lose what it writes
    // next: only a store alone on the file removes it. Another may have written records
    // since this one last looked: the header on disk decides whether it is empty.
    const bool last = m_entry->RefCount <= 1;
    bool empty = last && IsOpen() && !m_damaged && !m_readOnly && m_recordCount == 0 &&
                 TryLockFileByte(m_file, kOpenLockByte, TLockKind::Exclusive);
    if (empty) {
        qint32 recordCount = 0;
        empty = readAt(0, reinterpret_cast<char *>(&recordCount), sizeof recordCount) &&
                qFromLittleEndian(recordCount) == 0;
    }
    // Removed while still held, so that nobody opens it in between and writes into it;
    // where an open file cannot be removed, right after closing it.
    if (empty && !QFile::remove(m_fileName)) {
        m_file.close();
        QFile::remove(m_fileName);
    }
    m_file.close();
    if (--m_entry->RefCount <= 0)
        openFiles().remove(tableKey(m_fileName));
}

qint32 TFileSystem::OpenCount(const QString &fileName)
{
    const auto entry = openFiles().value(tableKey(fileName));
    return entry ? entry->RefCount : 0;
}

// Unbuffered: another process writes the same file, and a buffer would keep serving what
// was there before.
void TFileSystem::openOrCreate(Access access)
{
    constexpr auto unbuffered = QIODevice::Unbuffered;
    if (access == Access::ReadOnly) {
        m_readOnly = m_file.open(QIODevice::ReadOnly | unbuffered);
        return;
    }
    // Whether the file may be written is found by trying: the permission bits do not tell
    // (an administrator, access lists, a read-only mount). A new file is made here and
    // given its empty index under the write lock.
    const bool existed = m_file.exists();
    if (!gateOpen(m_fileName) || !m_file.open(QIODevice::ReadWrite | unbuffered))
        m_readOnly = existed && m_file.open(QIODevice::ReadOnly | unbuffered);
}

bool TFileSystem::readAt(qint64 pos, char *data, qint64 size)
{
    return m_file.seek(pos) && m_file.read(data, size) == size;
}

bool TFileSystem::writeAt(qint64 pos, const char *data, qint64 size)
{
    return gateOpen(m_fileName) && m_file.seek(pos) && m_file.write(data, size) == size &&
           m_file.flush();
}

void TFileSystem::readHeaderAndChain()
{
    m_blockPositions.clear();
    m_fileSize = m_file.size();
    const qint64 fileSize = m_fileSize;
    qint32 header[2] = {};
    if (fileSize < HeaderSize + BlockSize ||
        !readAt(0, reinterpret_cast<char *>(header), sizeof header)) {
        m_damaged = true;
        return;
    }
    m_recordCount = qFromLittleEndian(header[0]);
    m_deletedCount = qFromLittleEndian(header[1]);

    // Follow the links; a link that leaves the file, points back into the chain or
    // exceeds the block table ends the reading and marks the store damaged.
    qint64 position = HeaderSize;
    while (true) {
        m_blockPositions.append(position);
        qint32 link = 0;
        if (!readAt(position, reinterpret_cast<char *>(&link), sizeof link)) {
            m_damaged = true;
            break;
        }
        link = qFromLittleEndian(link);
        if (link == 0)
            break;
        if (link <= position || link > fileSize - BlockSize || BlockCount() >= MaxBlocks) {
            m_damaged = true;
            break;
        }
        position = link;
    }
    const qint64 capacity = qint64(BlockCount()) * SlotsPerBlock;
    if (m_recordCount < 0 || m_recordCount > capacity || m_deletedCount < 0 ||
        m_deletedCount > m_recordCount)
        m_damaged = true;
    m_loadedBlock = 0;
}

// Index blocks are read under a shared lock, so that no block is read while another
// process is writing it. Under this store's own write lock that lock is had already.
class TFileSystem::ReadLock {
public:
    explicit ReadLock(TFileSystem &store)
        : m_file(store.m_file),
          m_held(!store.m_locked && store.lockByte(kWriteLockByte, TLockKind::Shared))
    {
    }
    ~ReadLock()
    {
        if (m_held)
            UnlockFileByte(m_file, kWriteLockByte);
    }
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

private:
    QFile &m_file;
    bool m_held;
};

void TFileSystem::loadBlock(qint32 block, bool fresh)
{
    if (block == m_loadedBlock && !m_entry->Shared && !fresh)
        return;
    ReadLock lock(*this);
    if (m_entry->Shared)
        readHeaderAndChain();
    if (m_damaged || block < 1 || block > BlockCount())
        throw TStoreDamaged("index block missing");
    if (!readAt(m_blockPositions[block - 1], reinterpret_cast<char *>(m_block.data()), BlockSize))
        throw TStoreDamaged("index block cannot be read");
    for (qint32 &value : m_block)
        value = qFromLittleEndian(value);
    m_loadedBlock = block;
}

bool TFileSystem::writeCurrentBlock()
{
    if (m_readOnly || m_loadedBlock == 0)
        return false;
    Block out;
    for (std::size_t i = 0; i < m_block.size(); ++i)
        out[i] = qToLittleEndian(m_block[i]);
    return writeAt(m_blockPositions[m_loadedBlock - 1], reinterpret_cast<const char *>(out.data()),
                   BlockSize);
}

void TFileSystem::writeHeader()
{
    if (m_readOnly)
        return;
    const qint32 header[2] = {qToLittleEndian(m_recordCount), qToLittleEndian(m_deletedCount)};
    writeAt(0, reinterpret_cast<const char *>(header), sizeof header);
}

// The new block is written before the old last block links to it: a kill in between
// leaves an unused block at the end, never a link into nothing.
bool TFileSystem::addBlock()
{
    loadBlock(BlockCount(), true);
    const qint64 end = m_fileSize;
    const QByteArray zeros(BlockSize, '\0');
    if (!writeAt(end, zeros.constData(), BlockSize))
        return false;
    m_fileSize = end + BlockSize;
    m_block[0] = qint32(end); // link of the old last block
    writeCurrentBlock();
    m_blockPositions.append(end);
    m_loadedBlock = BlockCount();
    m_block.fill(0);
    return true;
}

// Under the write lock: takes in what other processes wrote since this store last looked
// (their records, deletions and blocks), so that a write goes on from what the file holds
// now and not from what this store remembers.
void TFileSystem::catchUp()
{
    qint32 header[2] = {};
    if (m_file.size() == m_fileSize && readAt(0, reinterpret_cast<char *>(header), sizeof header) &&
        qFromLittleEndian(header[0]) == m_recordCount &&
        qFromLittleEndian(header[1]) == m_deletedCount)
        return;
    readHeaderAndChain();
}

bool TFileSystem::Refresh()
{
    if (!IsOpen() || m_damaged)
        return false;
    const qint32 before = m_recordCount;
    {
        ReadLock lock(*this);
        catchUp();
    }
    if (!m_damaged && m_loadedBlock == 0)
        loadBlock(1);
    return !m_damaged && m_recordCount != before;
}

qint32 *TFileSystem::locate(qint32 recordNo, bool fresh)
{
    if (m_damaged || recordNo < 1 || recordNo > m_recordCount)
        return nullptr;
    loadBlock((recordNo - 1) / SlotsPerBlock + 1, fresh);
    if (recordNo > m_recordCount) // re-read from a shared file
        return nullptr;
    return &m_block[2 * ((recordNo - 1) % SlotsPerBlock + 1)];
}

bool TFileSystem::SlotOf(qint32 recordNo, Slot *slot)
{
    const qint32 *entry = locate(recordNo);
    if (!entry)
        return false;
    *slot = Slot{entry[0], entry[1]};
    return true;
}

bool TFileSystem::Append(const SaveRecordProc &save, qint32 expectedRecords, bool *stale)
{
    if (m_readOnly || !IsOpen() || m_damaged)
        return false;
    if (!save)
        throw std::logic_error("SaveRecord procedure not assigned.");
    // The record is built first: an error in the writer leaves the file untouched.
    TRecordWriter writer;
    save(writer);

    Lock lock(*this);
    if (!lock.held())
        return false;
    catchUp();
    if (m_damaged)
        return false;
    if (expectedRecords >= 0 && m_recordCount != expectedRecords) {
        if (stale)
            *stale = true;
        return false;
    }
    loadBlock(BlockCount(), true);
    qint32 slot = 1;
    while (slot <= SlotsPerBlock && m_block[2 * slot] != 0)
        ++slot;
    if (slot > SlotsPerBlock) {
        if (BlockCount() >= MaxBlocks || !addBlock())
            return false;
        slot = 1;
    }
    const qint64 position = m_fileSize;
    const QByteArray &bytes = writer.bytes();
    if (position > std::numeric_limits<qint32>::max() - bytes.size() ||
        !writeAt(position, bytes.constData(), bytes.size()))
        return false;
    // Record, slot, header: a kill after any of the three leaves a library that reads
    // right (the opening repairs a header that lags behind its slots).
    m_fileSize = position + bytes.size();
    m_block[2 * slot] = qint32(position);
    m_block[2 * slot + 1] = qint32(bytes.size());
    if (!writeCurrentBlock()) {
        m_block[2 * slot] = 0;
        m_block[2 * slot + 1] = 0;
        return false;
    }
    ++m_recordCount;
    writeHeader();
    Cursor = m_recordCount;
    return true;
}

bool TFileSystem::Read(qint32 recordNo, const LoadRecordProc &load)
{
    const qint32 *entry = locate(recordNo);
    if (!entry)
        return false;
    Cursor = recordNo;
    const qint32 offset = entry[0];
    const qint32 length = entry[1];
    if (offset == -1)
        return false;
    if (!load)
        throw std::logic_error("LoadRecord procedure not assigned.");
    if (offset < HeaderSize + BlockSize || length < 0 || qint64(offset) + length > m_fileSize)
        throw TRecordUnreadable("record lies outside the file");
    TRecordReader reader(recordBytes(offset, length));
    load(reader);
    return true;
}

void TFileSystem::Delete(qint32 recordNo)
{
    if (m_readOnly) {
        Cursor = recordNo;
        return;
    }
    Cursor = recordNo;
    Lock lock(*this);
    if (!lock.held())
        return;
    catchUp();
    qint32 *entry = locate(recordNo, true);
    if (!entry || entry[0] == -1)
        return;
    const qint32 offset = entry[0];
    entry[0] = -1;
    if (!writeCurrentBlock()) {
        entry[0] = offset;
        return;
    }
    ++m_deletedCount;
    writeHeader(); // a kill before this is repaired at the next opening
}

// Every record was appended after the ones before it, so no two records, and no record
// and an index block, share a byte. A slot that points into bytes already taken (a damaged
// or crafted library, where thousands of slots may point at one huge record) is not read:
// the record or block first in the file keeps the bytes. Linear for the common case of
// slots in file order.
std::vector<bool> TFileSystem::overlapping(const std::vector<Slot> &recordSlots) const
{
    struct Place {
        qint64 offset;
        qint64 end;
        qsizetype slot; // -1: an index block
    };
    std::vector<Place> places;
    places.reserve(recordSlots.size() + m_blockPositions.size());
    for (const qint64 position : m_blockPositions)
        places.push_back({position, position + BlockSize, -1});
    for (std::size_t i = 0; i < recordSlots.size(); ++i) {
        if (recordSlots[i].offset > 0)
            places.push_back({recordSlots[i].offset,
                              qint64(recordSlots[i].offset) + std::max(0, recordSlots[i].length),
                              qsizetype(i)});
    }
    const auto byOffset = [](const Place &a, const Place &b) {
        return a.offset != b.offset ? a.offset < b.offset : a.slot < b.slot;
    };
    if (!std::is_sorted(places.begin(), places.end(), byOffset))
        std::sort(places.begin(), places.end(), byOffset);

    std::vector<bool> result(recordSlots.size(), false);
    const Place *kept = nullptr;
    for (const Place &place : places) {
        if (!kept || place.offset >= kept->end) {
            kept = &place;
        } else if (place.slot >= 0) {
            result[place.slot] = true;
        } else { // an index block inside a record: the record is the damage
            if (kept->slot >= 0)
                result[kept->slot] = true;
            kept = &place;
        }
    }
    return result;
}

// Records written one after another are read through one buffer, a large read at a
// time: touching every page of a mapping of the file costs several times as much (a page
// fault or a missed translation for every few kilobytes). Records out of file order, and
// records larger than the buffer, are read one by one.
class TFileSystem::SequentialReader {
public:
    SequentialReader(TFileSystem &store, const std::vector<Slot> &recordSlots) : m_store(store)
    {
        qint32 previous = 0;
        for (const Slot &slot : recordSlots) {
            if (slot.offset <= 0)
                continue;
            if (slot.offset < previous)
                return; // out of order: one read per record
            previous = slot.offset;
        }
        m_inOrder = true;
    }

    QByteArrayView bytes(qint32 offset, qint32 length)
    {
        if (!m_inOrder || length > kBufferSize)
            return m_store.recordBytes(offset, length);
        if (offset < m_start || qint64(offset) + length > m_start + m_buffer.size()) {
            const qint64 size = std::min<qint64>(kBufferSize, m_store.m_fileSize - offset);
            m_buffer.resize(qsizetype(std::max<qint64>(size, length)));
            if (!m_store.readAt(offset, m_buffer.data(), m_buffer.size())) {
                m_buffer.clear();
                throw TRecordUnreadable("record cannot be read");
            }
            m_start = offset;
        }
        return QByteArrayView(m_buffer).sliced(offset - m_start, length);
    }

private:
    static constexpr qint32 kBufferSize = 1 << 20;
    TFileSystem &m_store;
    bool m_inOrder = false;
    QByteArray m_buffer;
    qint64 m_start = 0;
};

bool TFileSystem::ReadEach(const std::function<void(qint32, TRecordReader &)> &load,
                           const std::function<void(qint32)> &unreadable)
{
    if (m_damaged)
        return false;
    try {
        // The count and the slots are taken together, under one shared lock: a count from
        // before another process replaced a record, with slots from after it, would show
        // the old record deleted and not reach the new one.
        std::vector<Slot> recordSlots;
        {
            ReadLock lock(*this);
            const bool locked = std::exchange(m_locked, true); // the blocks read under it
            catchUp();
            recordSlots.resize(m_damaged ? 0 : m_recordCount);
            for (qint32 n = 1; n <= qint32(recordSlots.size()); ++n) {
                if (const qint32 *entry = locate(n, (n - 1) % SlotsPerBlock == 0))
                    recordSlots[n - 1] = Slot{entry[0], entry[1]};
            }
            m_locked = locked;
        }
        if (m_damaged)
            return false;
        // The records are read from the slots as they were collected: another process may
        // replace a record meanwhile (append the new one, then delete this one), and the
        // reader must still see the entry; it takes in the new record later (Refresh).
        // Records never change once written, so the old one reads whole.
        const std::vector<bool> unsound = overlapping(recordSlots);
        SequentialReader records(*this, recordSlots);
        for (qint32 n = 1; n <= qint32(recordSlots.size()); ++n) {
            const Slot &slot = recordSlots[n - 1];
            if (slot.offset == 0 || slot.offset == -1)
                continue; // deleted, or never filled
            Cursor = n;
            if (unsound[n - 1] || slot.offset < HeaderSize + BlockSize || slot.length < 0 ||
                qint64(slot.offset) + slot.length > m_fileSize) {
                unreadable(n);
                continue;
            }
            try {
                TRecordReader reader(records.bytes(slot.offset, slot.length));
                load(n, reader);
            } catch (const TRecordUnreadable &) {
                unreadable(n);
            }
        }
    } catch (const TStoreDamaged &) {
        return false;
    }
    return true;
}

void TFileSystem::Salvage(const LoadRecordProc &load)
{
    if (!IsOpen())
        return;
    m_fileSize = m_file.size();
    std::vector<Slot> recordSlots;
    bool ended = false;
    for (const qint64 position : std::as_const(m_blockPositions)) {
        Block block;
        if (ended || position + BlockSize > m_fileSize ||
            !readAt(position, reinterpret_cast<char *>(block.data()), BlockSize))
            break;
        for (qint32 slot = 1; slot <= SlotsPerBlock && !ended; ++slot) {
            const qint32 offset = qFromLittleEndian(block[2 * slot]);
            const qint32 length = qFromLittleEndian(block[2 * slot + 1]);
            // Slots are filled in order: nothing was written past an empty one.
            ended = offset == 0;
            // Deleted slots and those pointing outside the file are left out.
            if (!ended && offset >= HeaderSize + BlockSize && length >= 0 &&
                qint64(offset) + length <= m_fileSize)
                recordSlots.push_back(Slot{offset, length});
        }
    }
    const std::vector<bool> unsound = overlapping(recordSlots);
    for (std::size_t i = 0; i < recordSlots.size(); ++i) {
        if (unsound[i])
            continue;
        try {
            TRecordReader reader(recordBytes(recordSlots[i].offset, recordSlots[i].length));
            load(reader);
        } catch (const TRecordUnreadable &) {
        }
    }
}

bool TFileSystem::enoughSpaceToCompact() const
{
    const QStorageInfo storage(QFileInfo(m_fileName).absolutePath());
    return storage.bytesAvailable() >= m_fileSize + kCompactReserve;
}

void TFileSystem::Compact()
{
    if (m_readOnly || !IsOpen() || m_damaged || m_recordCount <= 0 || m_deletedCount <= 0 ||
        m_entry->RefCount > 1 || !enoughSpaceToCompact())
        return;
    // Compaction renumbers the records: only a store alone on the file, in every process,
    // may do it. Others that open the file meanwhile wait for it and then find the new one.
    if (!TryLockFileByte(m_file, kOpenLockByte, TLockKind::Exclusive))
        return;
    Lock lock(*this);
    if (!lock.held()) {
        TryLockFileByte(m_file, kOpenLockByte, TLockKind::Shared);
        return;
    }
    catchUp();

    // A new file of a name nobody can have put there first (the folder may be shared),
    // with the library's own rights.
    const QFileInfo info(m_fileName);
    QTemporaryFile temp(info.path() + u'/' + info.completeBaseName() + u".TMP.XXXXXX"_s);
    temp.setAutoRemove(false);
    if (m_damaged || !temp.open()) {
        TryLockFileByte(m_file, kOpenLockByte, TLockKind::Shared);
        return;
    }
    const QString tempName = temp.fileName();
    temp.setPermissions(m_file.permissions());
    const auto abandon = [&]() {
        temp.close();
        QFile::remove(tempName);
        TryLockFileByte(m_file, kOpenLockByte, TLockKind::Shared);
    };
    const auto put = [&](const char *data, qint64 size) {
        return gateOpen(tempName) && temp.write(data, size) == size;
    };
    const auto writeBlockAt = [&](qint64 position, const Block &block) {
        Block out;
        for (std::size_t i = 0; i < block.size(); ++i)
            out[i] = qToLittleEndian(block[i]);
        return temp.seek(position) && put(reinterpret_cast<const char *>(out.data()), BlockSize) &&
               temp.seek(temp.size());
    };
    const QByteArray emptyStart(HeaderSize + BlockSize, '\0');
    const QByteArray emptyBlock(BlockSize, '\0');
    if (!put(emptyStart.constData(), emptyStart.size()))
        return abandon();

    qint64 blockAt = HeaderSize;
    Block block{};
    qint32 live = 0;
    QByteArray record;
    for (qint32 n = 1; n <= m_recordCount; ++n) {
        const qint32 *entry = locate(n);
        if (!entry || entry[0] <= 0)
            continue;
        const qint32 offset = entry[0];
        const qint32 length = entry[1];
        // Every length is checked against the file before anything is allocated.
        if (length < 0 || offset < HeaderSize + BlockSize || qint64(offset) + length > m_fileSize)
            return abandon(); // damaged: leave the library as it is
        record.resize(length);
        if (!readAt(offset, record.data(), length))
            return abandon();
        ++live;
        if (live > 1 && (live - 1) % SlotsPerBlock == 0) {
            block[0] = qint32(temp.size());
            const qint64 next = temp.size();
            if (!writeBlockAt(blockAt, block) || !put(emptyBlock.constData(), BlockSize))
                return abandon();
            blockAt = next;
            block.fill(0);
        }
        const qint32 slot = (live - 1) % SlotsPerBlock + 1;
        block[2 * slot] = qint32(temp.size());
        block[2 * slot + 1] = length;
        if (!put(record.constData(), record.size()))
            return abandon();
    }
    const qint32 header[2] = {qToLittleEndian(live), 0};
    if (!writeBlockAt(blockAt, block) || !temp.seek(0) ||
        !put(reinterpret_cast<const char *>(header), sizeof header) || !temp.flush())
        return abandon();
    temp.close();

    if (!gateOpen(m_fileName))
        return abandon();
    // The rename replaces the library in one step: a crash leaves either file whole. It
    // happens while the old file is still held, so that no other process can open the old
    // file after it and write into a file that has no name any more; where an open file
    // cannot be replaced, it is closed first.
    const auto renameOver = [&] {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(tempName.toStdU16String()),
                                std::filesystem::path(m_fileName.toStdU16String()), error);
        return !error;
    };
    const bool renamed = renameOver();
    m_file.close(); // also unmaps
    m_map = nullptr;
    m_mapSize = 0;
    if (!renamed && !renameOver())
        QFile::remove(tempName);
    m_file.setFileName(m_fileName);
    openLocked(Access::ReadWrite);
    readHeaderAndChain();
    mapFile();
    if (!m_damaged)
        loadBlock(1);
    Cursor = 0;
}
