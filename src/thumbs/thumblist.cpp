#include "thumbs/thumblist.h"

#include "common/folderpath.h"
#include "common/regionalformat.h"
#include "platform/foldernames.h"
#include "thumbs/librarytexts.h"
#include "thumbs/scanthread.h"
#include "thumbs/thumbrecord.h"
#include "thumbs/userlibrary.h"

#include <QAbstractFileIconProvider>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// How long a list being destroyed waits for its stopped scan to end.
constexpr int ScanJoinWaitMs = 100;

// A to Z as their capitals; every other character as it is.
char16_t foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
}

// File names sort as people count: "bild2" before "bild10". Runs of digits compare by
// their value (the shorter run of equal value first), everything else as
// compareAsciiCaseInsensitive does.
int compareFileNames(const QString &a, const QString &b)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a.at(i)) && isDigit(b.at(j))) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && isDigit(a.at(ei)))
                ++ei;
            while (ej < b.size() && isDigit(b.at(ej)))
                ++ej;
            // The values without their leading zeros: the longer is the larger, else the
            // digits decide.
            qsizetype si = i, sj = j;
            while (si < ei - 1 && a.at(si) == u'0')
                ++si;
            while (sj < ej - 1 && b.at(sj) == u'0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (qsizetype k = 0; k < ei - si; ++k) {
                if (a.at(si + k) != b.at(sj + k))
                    return a.at(si + k) < b.at(sj + k) ? -1 : 1;
            }
            if (ei - i != ej - j)
                return ei - i < ej - j ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const char16_t x = foldAscii(a.at(i));
        const char16_t y = foldAscii(b.at(j));
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// Compares the way file names sort here: case is ignored for A to Z only.
int compareAsciiCaseInsensitive(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = foldAscii(a.at(i));
        const char16_t y = foldAscii(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An icon of the file's type on the button-face colour, as a stand-in thumbnail.
QImage fileTypeIcon(const QString &path)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QIcon icon = QAbstractFileIconProvider().icon(QFileInfo(path));
    const QPixmap pixmap = icon.pixmap(32, 32);
    if (pixmap.isNull())
        return {};
    QImage image(pixmap.size(), QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, pixmap);
    return image;
}

} // namespace

TThumbList::TThumbList(bool keepImages, QObject *parent)
    : QObject(parent), KeepImages(keepImages), Regional(RegionalFormat::startupLocale()),
      m_handOverSlots(std::make_shared<QSemaphore>(TScanDirectoryThread::HandOverSlots)),
      m_mailbox(std::make_shared<TScanMailbox>(this))
{
}

TThumbList::~TThumbList()
{
    OnListChange = nullptr;
    OnProgress = nullptr;
    Clear();
    m_mailbox->close();
    // A stopped scan ends within one picture's decoding; it never waits for this thread.
    // One whose worker hangs in the file system is not waited for.
    const QDeadlineTimer deadline(ScanJoinWaitMs);
    for (TScanDirectoryThread *thread : m_scanThreads) {
        if (thread->wait(deadline))
            delete thread;
        else
            TScanDirectoryThread::Detach(thread);
    }
}

bool TThumbList::IsPlainFileName(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.contains(u'/') && !fileName.contains(u'\\') &&
           fileName != u"."_s && fileName != u".."_s;
}

void TThumbList::notify(TThumbNotifyType type, int index)
{
    if (OnListChange)
        OnListChange(type, index);
}

TThumb *TThumbList::Thumbs(int index) const
{
    return index >= 0 && index < Count() ? m_entries[index].get() : nullptr;
}

bool TThumbList::Selected(int index) const
{
    const TThumb *thumb = Thumbs(index);
    return thumb && thumb->Selected;
}

void TThumbList::SetSelected(int index, bool selected)
{
    if (TThumb *thumb = Thumbs(index))
        thumb->Selected = selected;
}

int TThumbList::IndexOf(const QString &fileName) const
{
    if (const TThumb *thumb = m_byName.value(fileName))
        return IndexOfEntry(thumb);
    // Names that differ in letter case are different files here. An entry in another
    // letter case stands in only when one of the two files is missing: a library written
    // on Windows, or on a FAT card, spells names the way that system chose.
    if (m_folder.isEmpty())
        return -1;
    const auto candidates = byFoldedName().values(fileName.toCaseFolded());
    if (candidates.isEmpty())
        return -1;
    const bool soughtExists = QFileInfo::exists(m_folder + fileName);
    for (const TThumb *thumb : candidates) {
        if (!soughtExists || !QFileInfo::exists(m_folder + thumb->FileName))
            return IndexOfEntry(thumb);
    }
    return -1;
}

int TThumbList::IndexOfEntry(const TThumb *thumb) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[i].get() == thumb)
            return i;
    }
    return -1;
}

// --- store -----------------------------------------------------------------------------

// The folder's own library when the folder lets it be written; else this user's library
// for the folder, which takes in what the folder's own library knows; else the folder's
// library read as it is, or a temporary one.
void TThumbList::openLibrary()
{
    m_place = StorePlace::Folder;
    const bool existed = QFile::exists(m_libraryPath);
    openStore(m_libraryPath);
    if (m_store->IsOpen() && !m_store->ReadOnly()) {
        if (existed)
            loadLibrary();
        giveBackUserLibrary();
        return;
    }
    const bool readable = m_store->IsOpen();
    if (openUserLibrary()) {
        loadLibrary();
        takeInFolderLibrary();
        return;
    }
    if (readable) {
        if (!m_store) // the attempt at this user's library let it go
            openStore(m_libraryPath);
        loadLibrary();
        return;
    }
    openTemporaryStore();
}

bool TThumbList::openUserLibrary()
{
    const QString path = TUserLibraries::PathFor(m_folder);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    m_store.reset();
    openStore(path);
    if (!m_store->IsOpen() || m_store->ReadOnly()) {
        m_store.reset();
        return false;
    }
    m_place = StorePlace::User;
    return true;
}

void TThumbList::openTemporaryStore()
{
    m_store.reset();
    m_place = StorePlace::Temporary;
    // The name is reserved and opened again inside a folder only this user may enter
    // (made with a random name and owner-only rights), so that nobody else can put a file
    // of their choice there in between.
    if (!m_privateFolder || !m_privateFolder->isValid())
        m_privateFolder =
            std::make_unique<QTemporaryDir>(IncludeBackslash(TempFolder) + u"kvp-XXXXXX"_s);
    if (!m_privateFolder->isValid())
        return;
    QTemporaryFile reserve(IncludeBackslash(m_privateFolder->path()) + u"THBSXXXXXX"_s);
    reserve.setAutoRemove(true);
    if (!reserve.open())
        return;
    const QString name = reserve.fileName();
    reserve.close();
    QFile::remove(name);
    openStore(name);
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TThumbList::openStore(const QString &fileName)
{
    m_store.reset();
    m_store = std::make_unique<TFileSystem>(fileName);
    m_knownRecords = m_store->RecordCount();
}

void TThumbList::closeStore()
{
    if (!m_store)
        return;
    const QString name = m_store->FileName();
    m_store.reset();
    if (m_place == StorePlace::Temporary)
        QFile::remove(name);
    m_place = StorePlace::Folder;
}

// Calls `take` with each record of a library that is only read, with its picture, in
// record order, however damaged the library is.
static void readEachRecord(const QString &path, const std::function<void(TThumb &)> &take)
{
    TFileSystem library(path, TFileSystem::Access::ReadOnly);
    if (!library.IsOpen())
        return;
    const auto load = [&](TRecordReader &r) {
        TThumb thumb;
        ReadThumbRecord(r, thumb);
        if (TThumbList::IsPlainFileName(thumb.FileName))
            take(thumb);
    };
    if (!library.ReadEach([&](qint32, TRecordReader &r) { load(r); }, [](qint32) {}))
        library.Salvage(load);
}

// This user's library of a folder it cannot write takes in, once, the entries of the
// folder's own library it does not have yet, with their texts and thumbnails. Its own
// entries win: they hold what this user wrote.
void TThumbList::takeInFolderLibrary()
{
    if (!QFile::exists(m_libraryPath))
        return;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QSet<QString> present(names.cbegin(), names.cend());
    readEachRecord(m_libraryPath, [&](TThumb &record) {
        if (!present.contains(record.FileName) || IndexOf(record.FileName) >= 0)
            return;
        auto thumb = std::make_unique<TThumb>(this);
        thumb->Assign(record);
        AddThumb(thumb);
    });
}

// A folder that can be written again takes back what this user's library kept for it:
// the texts written there win over the folder's own, entries the folder's library lacks
// are added. This user's library goes once everything is stored.
void TThumbList::giveBackUserLibrary()
{
    const QString userPath = TUserLibraries::PathFor(m_folder);
    if (userPath.isEmpty() || !QFile::exists(userPath) || TFileSystem::OpenCount(userPath) > 0)
        return;
    bool stored = true;
    readEachRecord(userPath, [&](TThumb &record) {
        const int index = IndexOf(record.FileName);
        if (TThumb *entry = Thumbs(index)) {
            if (entry->Title == record.Title && entry->Description == record.Description)
                return;
            entry->Title = record.Title;
            entry->Description = record.Description;
            UpdateThumb(*entry);
            stored = stored && entry->RecordNo > 0;
        } else if (QFile::exists(m_folder + record.FileName)) {
            auto thumb = std::make_unique<TThumb>(this);
            thumb->Assign(record);
            TThumb *added = thumb.get();
            AddThumb(thumb);
            stored = stored && added->RecordNo > 0;
        }
    });
    if (stored)
        QFile::remove(userPath);
}

namespace {

// A text that this list has not changed since the library last held it takes the other
// process's value; one changed here keeps this list's, to be stored.
void mergeTexts(TThumb &entry, const TThumbTexts &theirs)
{
    TThumbTexts mine = entry.Texts();
    const TThumbTexts &base = entry.StoredTexts;
    const auto merge = [&](auto field) {
        if (mine.*field == base.*field)
            mine.*field = theirs.*field;
    };
    merge(&TThumbTexts::Title);
    merge(&TThumbTexts::Description);
    merge(&TThumbTexts::DateText);
    merge(&TThumbTexts::Country);
    merge(&TThumbTexts::Notice);
    merge(&TThumbTexts::Comment);
    merge(&TThumbTexts::Category);
    merge(&TThumbTexts::Order);
    entry.SetTexts(mine);
    entry.StoredTexts = theirs;
}

} // namespace

// Writes the entry's record anew and then deletes the one it replaces: a kill in between
// leaves both, and the next opening keeps the newer. Another process may write the library
// at the same time: the record is appended only when nothing was appended since this list
// last looked; else the list takes in what was and tries again. So the newest record of an
// entry always holds what both wrote.
bool TThumbList::storeRecord(TThumb &thumb)
{
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts && m_store; ++attempt) {
        // Two lists that keep appending can stay in step, each one's append landing just
        // after the other looked: a pause of a random length puts them out of step.
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(
                QRandomGenerator::global()->bounded(250 << std::min(attempt, 7))));
        takeInForeignRecords(&thumb);
        // A new entry of a file another process stored meanwhile replaces that record.
        if (thumb.RecordNo <= 0) {
            if (const auto foreign = m_foreignRecords.constFind(thumb.FileName);
                foreign != m_foreignRecords.cend()) {
                thumb.RecordNo = foreign->first;
                mergeTexts(thumb, foreign->second);
            }
        }
        m_foreignRecords.remove(thumb.FileName);
        const qint32 previous = thumb.RecordNo;
        if (thumb.Image.isNull() && !thumb.NoPicture && previous > 0) {
            try {
                TThumb stored;
                m_store->Read(previous, [&](TRecordReader &r) { ReadThumbRecord(r, stored); });
                thumb.Image = stored.Image;
            } catch (const TStoreDamaged &) {
            }
        }
        bool stale = false;
        const qint32 expected = m_place == StorePlace::Temporary ? -1 : m_knownRecords;
        if (m_store->Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); }, expected,
                            &stale)) {
            thumb.RecordNo = m_store->Cursor;
            thumb.StoredTexts = thumb.Texts();
            m_knownRecords = std::max(m_knownRecords, thumb.RecordNo);
            if (previous > 0)
                m_store->Delete(previous);
            return true;
        }
        if (!stale)
            break;
    }
    // Nothing could be stored (read-only library, a full index, a full disk): the entry
    // owns no record, so it can never show another entry's thumbnail, and it keeps its
    // image in memory.
    thumb.RecordNo = -1;
    if (m_store && m_store->IsOpen() && !m_store->ReadOnly())
        ++m_unstoredCount;
    return false;
}

// Another process (a second window, a scan from the command line) may have written the
// library since this list read it. Before the list writes, it takes in their records: an
// entry that another process wrote anew gets that record, with the texts this list has
// not changed meanwhile, so that this list's write goes on from it and does not bring back
// what it replaced. The entry being written keeps a thumbnail it has just made.
void TThumbList::takeInForeignRecords(const TThumb *writing)
{
    if (!m_store || !m_store->IsOpen() || m_place == StorePlace::Temporary)
        return;
    try {
        m_store->Refresh();
        const qint32 count = m_store->RecordCount();
        for (qint32 n = m_knownRecords + 1; n <= count; ++n) {
            TThumb record;
            if (!m_store->Read(n, [&](TRecordReader &r) { ReadThumbRecordInfo(r, record); }))
                continue;
            TThumb *entry = m_byName.value(record.FileName);
            if (!entry) {
                m_foreignRecords.insert(record.FileName, {n, record.Texts()});
                continue;
            }
            if (entry->RecordNo >= n)
                continue; // this list's own newer record
            entry->RecordNo = n;
            if (entry != writing || entry->Image.isNull()) {
                entry->FileSize = record.FileSize;
                entry->FileDate = record.FileDate;
                entry->Width = record.Width;
                entry->Height = record.Height;
                entry->NoPicture = record.NoPicture;
                entry->Image = QImage(); // read from the new record when needed
            }
            mergeTexts(*entry, record.Texts());
        }
        m_knownRecords = std::max(m_knownRecords, count);
    } catch (const TStoreDamaged &) {
        // The next opening replaces the library; this list writes on as it can.
    }
}

void TThumbList::deleteRecord(const TThumb &thumb)
{
    if (m_store && thumb.RecordNo > 0)
        m_store->Delete(thumb.RecordNo);
}

void TThumbList::releaseImage(TThumb &thumb) const
{
    if (!KeepImages && thumb.RecordNo > 0)
        thumb.Image = QImage();
}

// --- opening and closing ---------------------------------------------------------------

void TThumbList::OpenFolder(const QString &folder, bool compactOnClose,
                            const QStringList *extensions, bool scan)
{
    StopScan();
    const QString path = IncludeBackslash(QDir::fromNativeSeparators(folder));
    if (path == m_folder)
        return;
    Clear();
    m_extensions =
        extensions ? TExtensionLists::FromKindEntries(*extensions) : TExtensionLists::Defaults();
    m_folder = path;
    m_compactOnClose = compactOnClose;
    m_libraryPath = LibraryPathIn(m_folder);

    openLibrary();
    if (scan)
        StartScan(m_folder);
}

void TThumbList::loadLibrary()
{
    const QStringList names = NonFolderNames(m_folder);
    const QSet<QString> present(names.cbegin(), names.cend());
    // Names in another letter case are rare: their set is made when first needed.
    std::optional<QSet<QString>> presentFolded;
    const auto existsFolded = [&](const QString &name) {
        if (!presentFolded) {
            presentFolded.emplace();
            for (const QString &present : names)
                presentFolded->insert(present.toCaseFolded());
        }
        return presentFolded->contains(name.toCaseFolded());
    };
    bool unordered = false;

    auto thumb = std::make_unique<TThumb>(this);
    bool complete = true;
    bool salvaging = false;
    const auto load = [&](TRecordReader &r) { complete = ReadThumbRecordInfo(r, *thumb); };
    // Takes the record just read. A record that ended early keeps what was read of it; the
    // scan makes its thumbnail again and rewrites it.
    const auto take = [&](qint32 recordNo) {
        thumb->RecordNo = recordNo;
        thumb->StoredTexts = thumb->Texts();
        // A library written on Windows may spell a name in another letter case.
        const bool exists = present.contains(thumb->FileName) || existsFolded(thumb->FileName);
        if (!IsPlainFileName(thumb->FileName) || !exists) {
            if (recordNo > 0 && DropVanished)
                m_store->Delete(recordNo);
        } else {
            if (!complete)
                thumb->FileSize = -1;
            unordered = unordered || thumb->Order < 0;
            // Two live records of one file (a kill between writing a record anew and
            // deleting the old one): the later record is the newer.
            const TThumb *same = m_byName.value(thumb->FileName);
            const int older = same ? IndexOfEntry(same) : -1;
            if (older >= 0) {
                if (!salvaging && m_entries[older]->RecordNo > 0)
                    m_store->Delete(m_entries[older]->RecordNo);
                eraseEntry(older);
            }
            insertEntry(older >= 0 ? older : Count(), std::move(thumb));
        }
        thumb = std::make_unique<TThumb>(this);
        complete = true;
    };

    // A record that cannot be read ends only that record.
    const bool damaged = !m_store->ReadEach(
        [&](qint32 n, TRecordReader &r) {
            load(r);
            take(n);
        },
        [&](qint32 n) { m_store->Delete(n); });
    if (damaged) {
        // The index itself is broken: every record it still leads to keeps its texts in
        // a new library.
        m_entries.clear();
        m_byName.clear();
        m_byFoldedName.reset();
        salvaging = true;
        m_store->Salvage([&](TRecordReader &r) {
            load(r);
            take(-1);
        });
        replaceDamagedLibrary();
        return;
    }
    if (unordered) {
        for (int i = 0; i < Count(); ++i) {
            if (m_entries[i]->Order != i) {
                m_entries[i]->Order = i;
                UpdateThumb(*m_entries[i]);
            }
        }
    }
    Sort();
    NormalizeOrder();
}

// A library whose index cannot be read right is replaced by a new one. The entries keep
// their texts in the new library; their size is forgotten, so that the scan makes their
// thumbnails again.
void TThumbList::replaceDamagedLibrary()
{
    const QString damaged = m_store->FileName();
    const StorePlace place = m_place;
    m_store.reset();
    QFile::remove(damaged);
    openStore(damaged);
    if (!m_store->IsOpen() || m_store->ReadOnly())
        openTemporaryStore();
    else
        m_place = place;
    Sort();
    for (int i = 0; i < Count(); ++i) {
        TThumb &thumb = *m_entries[i];
        thumb.Image = QImage();
        thumb.FileSize = -1;
        if (m_sortOrder == soNone)
            thumb.Order = i;
        storeRecord(thumb);
    }
}

void TThumbList::Clear()
{
    StopScan();
    m_entries.clear();
    m_byName.clear();
    m_byFoldedName.reset();
    m_unstoredCount = 0;
    m_foreignRecords.clear();
    if (m_store && m_place != StorePlace::Temporary && m_compactOnClose &&
        m_store->RecordCount() / 2 < m_store->DeletedCount())
        m_store->Compact();
    closeStore();
    m_folder.clear();
    m_libraryPath.clear();
}

// --- entries ---------------------------------------------------------------------------

// Names are unique within a list; should a library of old hold a name twice, the first
// entry of that name is the one found.
void TThumbList::insertEntry(int index, std::unique_ptr<TThumb> thumb)
{
    indexName(thumb.get());
    m_entries.insert(m_entries.begin() + index, std::move(thumb));
}

void TThumbList::indexName(TThumb *thumb)
{
    if (!m_byName.contains(thumb->FileName))
        m_byName.insert(thumb->FileName, thumb);
    if (m_byFoldedName)
        m_byFoldedName->insert(thumb->FileName.toCaseFolded(), thumb);
}

const QMultiHash<QString, TThumb *> &TThumbList::byFoldedName() const
{
    if (!m_byFoldedName) {
        m_byFoldedName.emplace();
        for (const auto &entry : m_entries)
            m_byFoldedName->insert(entry->FileName.toCaseFolded(), entry.get());
    }
    return *m_byFoldedName;
}

void TThumbList::unindexName(TThumb *thumb)
{
    const QString name = thumb->FileName;
    if (m_byFoldedName)
        m_byFoldedName->remove(name.toCaseFolded(), thumb);
    if (m_byName.value(name) != thumb)
        return;
    m_byName.remove(name);
    // The other entry of the same name takes over.
    for (const auto &other : m_entries) {
        if (other.get() != thumb && other->FileName == name) {
            m_byName.insert(name, other.get());
            break;
        }
    }
}

void TThumbList::renameEntry(TThumb &thumb, const QString &fileName)
{
    unindexName(&thumb);
    thumb.FileName = fileName;
    indexName(&thumb);
}

void TThumbList::eraseEntry(int index)
{
    unindexName(m_entries[index].get());
    m_entries.erase(m_entries.begin() + index);
}

int TThumbList::AddThumb(std::unique_ptr<TThumb> &thumb)
{
    const int existing = UniqueNames ? IndexOf(thumb->FileName) : -1;
    if (existing >= 0)
        return existing;
    thumb->Owner = this;
    thumb->Order = Count();
    int index = Count();
    if (m_sortOrder != soNone) {
        const auto at = std::lower_bound(
            m_entries.begin(), m_entries.end(), thumb,
            [this](const auto &entry, const auto &added) { return lessThan(*entry, *added); });
        index = int(at - m_entries.begin());
    }
    storeRecord(*thumb);
    releaseImage(*thumb);
    insertEntry(index, std::move(thumb));
    return index;
}

void TThumbList::Delete(int index)
{
    TThumb *thumb = Thumbs(index);
    if (!thumb)
        return;
    deleteRecord(*thumb);
    eraseEntry(index);
    NormalizeOrder();
}

std::unique_ptr<TThumb> TThumbList::Take(int index)
{
    if (!Thumbs(index))
        return nullptr;
    unindexName(m_entries[index].get());
    std::unique_ptr<TThumb> thumb = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + index);
    return thumb;
}

void TThumbList::Insert(int index, std::unique_ptr<TThumb> thumb)
{
    if (!thumb)
        return;
    thumb->Owner = this;
    insertEntry(std::clamp(index, 0, Count()), std::move(thumb));
}

std::unique_ptr<TThumb> TThumbList::Replace(int index, std::unique_ptr<TThumb> thumb)
{
    if (!thumb || !Thumbs(index))
        return nullptr;
    thumb->Owner = this;
    std::unique_ptr<TThumb> &place = m_entries[index];
    unindexName(place.get());
    std::swap(place, thumb);
    indexName(place.get());
    notify(tnUpdateFile, index);
    return thumb;
}

bool TThumbList::UpdateThumb(TThumb &thumb)
{
    if (IndexOfEntry(&thumb) < 0)
        throw std::logic_error("Update before Add :-(");
    const bool stored = storeRecord(thumb);
    releaseImage(thumb);
    return stored;
}

void TThumbList::LoadThumbnail(TThumb &thumb)
{
    if (!thumb.Image.isNull())
        return;
    if (thumb.NoPicture) {
        if (IsPlainFileName(thumb.FileName))
            thumb.Image = fileTypeIcon(m_folder + thumb.FileName);
        return;
    }
    if (!m_store || thumb.RecordNo <= 0)
        return;
    try {
        TThumb stored;
        if (m_store->Read(thumb.RecordNo, [&](TRecordReader &r) { ReadThumbRecord(r, stored); }))
            thumb.Image = stored.Image;
    } catch (const TStoreDamaged &) {
        // The picture stays empty; the library is replaced the next time it is opened.
    }
}

// --- order -----------------------------------------------------------------------------

bool TThumbList::lessThan(const TThumb &a, const TThumb &b) const
{
    switch (m_sortOrder) {
    case soNone:
        return a.Order < b.Order;
    case soFileName:
        return compareFileNames(a.FileName, b.FileName) < 0;
    case soFileSize:
        return a.FileSize < b.FileSize;
    case soFileDate:
        return a.FileDate < b.FileDate;
    case soPicSize:
        return qint64(a.Width) * a.Height < qint64(b.Width) * b.Height;
    case soOrigin:
        return compareAsciiCaseInsensitive(a.Origin, b.Origin) < 0;
    }
    return false;
}

void TThumbList::Sort()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [this](const auto &a, const auto &b) { return lessThan(*a, *b); });
}

void TThumbList::SetSortOrder(TSortOrder order)
{
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    Sort();
}

void TThumbList::NormalizeOrder()
{
    if (m_sortOrder != soNone)
        return;
    Sort();
    for (int i = 0; i < Count(); ++i) {
        TThumb &thumb = *m_entries[i];
        if (thumb.Order != i) {
            thumb.Order = i;
            UpdateThumb(thumb);
        }
    }
}
