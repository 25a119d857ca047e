#pragma once

#include "thumbs/filekinds.h"
#include "thumbs/filesystem.h"
#include "thumbs/librarytexts.h"
#include "thumbs/thumb.h"
#include "thumbs/thumbmaker.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;
class TScanDirectoryThread;
class TScanMailbox;
class QSemaphore;

enum TThumbNotifyType { tnNewFile, tnUpdateFile, tnStartDirScan, tnEndDirScan };
enum TSortOrder { soNone, soFileName, soFileSize, soFileDate, soPicSize, soOrigin };

// One file of a folder as the file system lists it.
struct TDirEntry {
    QString name;
    qint64 size = 0;
    QDateTime lastWrite;
};

// The thumbnail entries of one folder, kept in the folder's "Thumbs.Lib" so that the
// folder shows its thumbnails at once when opened again. A background scan adds new
// files and refreshes changed ones.
//
// Everything here runs on the thread that owns the list (the user-interface thread).
// The scan enumerates and decodes elsewhere, and hands each file back to this thread in
// the folder's order; a scan that was stopped never reaches the list again.
class TThumbList : public QObject {
    Q_OBJECT
public:
    // The library file in each folder, and the file its compaction writes.
    static inline const QString LibraryName = LibraryFileName;
    static inline const QString CompactionName = QStringLiteral("Thumbs.TMP");

    explicit TThumbList(bool keepImages = false, QObject *parent = nullptr);
    ~TThumbList() override;

    // Events: a file was added or updated, a scan started or ended (index -1).
    std::function<void(TThumbNotifyType, int index)> OnListChange;
    std::function<void(int percent)> OnProgress;
    // Makes the thumbnails of a scan's new and changed pictures on its worker threads.
    std::function<TThumbnailResult(const QString &path, const TThumbnailOptions &)>
        ScanThumbnailMaker = MakeThumbnail;

    bool KeepImages = false;  // added or rewritten entries keep their decoded image
    bool FastResample = true; // false: Lanczos-3
    bool ReadIPTC = true;
    bool ReadEXIF = true;
    int ScanWorkers = 2; // pictures decoded at once during a scan
    // A folder's list holds each file once. A list of pictures from many folders (the
    // motives of a project) may hold one name several times.
    bool UniqueNames = true;
    // Opening a library forgets the records of files that are gone. A list that only
    // looks entries up (the motives of a project, which may still name such files) turns
    // this off and leaves them for whoever looks next.
    bool DropVanished = true;
    QLocale Regional; // for the picture date text
    // Where the library of a folder goes while the folder is open when neither the
    // folder nor this user's libraries (TUserLibraries) can hold one.
    QString TempFolder = QDir::tempPath();

    QString Folder() const { return m_folder; }
    bool CompactOnClose() const { return m_compactOnClose; }

    // Closes what is open and opens the folder's library, then scans the folder unless
    // `scan` is off (the library's entries are all that is wanted). extensions: see
    // TExtensionLists::FromKindEntries.
    void OpenFolder(const QString &folder, bool compactOnClose,
                    const QStringList *extensions = nullptr, bool scan = true);
    // Stops the scan, frees the entries and closes the store (compacting it first when
    // asked to and more than half of its records are deleted).
    void Clear();

    void StartScan(const QString &folder);
    // Returns at once: a scan thread still busy (a picture being decoded, a file system
    // that does not answer) ends by itself, and nothing of it reaches the list again.
    void StopScan();
    bool Scanning() const { return m_scanning; }

    // A picture the last scan found but could not give a thumbnail, and why.
    struct ScanSkip {
        QString fileName;
        QString reason;
    };
    const QList<ScanSkip> &ScanSkipped() const { return m_scanSkipped; }
    // Files of the folder (of the kinds listed) whose names no path reaches, found by the
    // last scan that ran to its end: the raw names (see UnreachableNames).
    const QList<QByteArray> &UnreachableFiles() const { return m_unreachableFiles; }

    // Adds or refreshes the entry of one file of any folder, marked as added.
    int AddFile(const QString &path, const QString &origin, const QString &comment,
                qint32 minWidth = 0, qint32 minHeight = 0);
    // Inserts a prepared entry and stores it. When an entry of that name exists, its
    // index is returned and the caller keeps the entry.
    int AddThumb(std::unique_ptr<TThumb> &thumb);
    void Delete(int index);
    // For a list of entries without a library (the motives of a project): takes an entry
    // out, whole, and puts one in at an index. Nothing is stored or renumbered.
    std::unique_ptr<TThumb> Take(int index);
    void Insert(int index, std::unique_ptr<TThumb> thumb);
    // Puts `thumb` in the place of the entry at `index`, which it hands back, and tells the
    // listener that the entry changed. Null (changing nothing) for an index out of range.
    std::unique_ptr<TThumb> Replace(int index, std::unique_ptr<TThumb> thumb);

    // The entry of exactly that name; else one in another letter case when either that
    // entry's file or the sought file is missing from the folder (a library written where
    // letter case does not count); else -1.
    int IndexOf(const QString &fileName) const;
    int IndexOfEntry(const TThumb *thumb) const;
    int Count() const { return int(m_entries.size()); }
    TThumb *Thumbs(int index) const;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);

    TFileKind FileKind(const QString &fileName) const { return m_extensions.FileKind(fileName); }

    TSortOrder SortOrder() const { return m_sortOrder; }
    void SetSortOrder(TSortOrder order);
    void Sort();
    // With no sort order, the order numbers become 0, 1, 2 ... in list order.
    void NormalizeOrder();

    void LoadThumbnail(TThumb &thumb);
    // Rewrites an entry's record after its texts or order changed. False when the record
    // could not be written (the entry keeps its texts in memory only).
    bool UpdateThumb(TThumb &thumb);
    // Makes the entry's thumbnail anew from its file: the list's folder and the entry's
    // name, or `path` for a list of pictures from many folders. Its texts stay.
    void RefreshThumb(TThumb &thumb, bool readMetadata, const QString &path = QString());

    // Where the open folder's entries are stored.
    enum class StorePlace {
        Folder,    // the folder's own library
        User,      // this user's library for a folder it cannot write
        Temporary, // a file that goes when the folder is closed
    };
    StorePlace Place() const { return m_place; }
    TFileSystem *Store() const { return m_store.get(); }
    // Entries that a writable library could not take, because its index is full (99,000
    // records, see Store()->Full()) or the disk refused the write: they are listed but
    // will not be there when the folder opens again.
    int UnstoredCount() const { return m_unstoredCount; }
    bool TempStore() const { return m_place == StorePlace::Temporary; }

    // A file name from a record names a file of the folder only when it holds no path.
    static bool IsPlainFileName(const QString &fileName);

private:
    friend class TScanDirectoryThread;
    struct FoundFile;

    void openLibrary();
    bool openUserLibrary();
    void openTemporaryStore();
    void openStore(const QString &fileName);
    void closeStore();
    void loadLibrary();
    void takeInFolderLibrary();
    void giveBackUserLibrary();
    void replaceDamagedLibrary();
    bool storeRecord(TThumb &thumb);
    void takeInForeignRecords(const TThumb *writing);
    void deleteRecord(const TThumb &thumb);
    void releaseImage(TThumb &thumb) const;
    void notify(TThumbNotifyType type, int index);
    bool lessThan(const TThumb &a, const TThumb &b) const;
    void eraseEntry(int index);
    void insertEntry(int index, std::unique_ptr<TThumb> thumb);
    void indexName(TThumb *thumb);
    void unindexName(TThumb *thumb);
    void renameEntry(TThumb &thumb, const QString &fileName);

    // Adding files (thumblistfiles.cpp).
    int addFoundFile(const QString &folder, const TDirEntry &entry, const QString &origin,
                     const QString &comment, qint32 minWidth, qint32 minHeight,
                     const TThumbnailResult *prepared);
    int refreshIfChanged(int index, const QString &folder, const TDirEntry &entry,
                         const TThumbnailResult *prepared);
    bool makeThumbnail(TThumb &thumb, const QString &folder, qint32 minWidth, qint32 minHeight,
                       bool readMetadata, const TThumbnailResult *prepared);
    bool giveThumbnail(TThumb &thumb, const QString &folder, qint32 minWidth, qint32 minHeight,
                       bool readMetadata, const TThumbnailResult *prepared);
    void applyFound(quint64 generation, const FoundFile &found);
    void applyProgress(quint64 generation, int percent);
    void applyScanEnd(quint64 generation, const QList<QByteArray> &unreachable);
    void endScan();
    TThumbnailOptions thumbnailOptions(bool readMetadata, qint32 minWidth, qint32 minHeight) const;

    std::vector<std::unique_ptr<TThumb>> m_entries;
    QHash<QString, TThumb *> m_byName; // exact file name
    // Case-folded file name; made on the first lookup that needs it (most lists never do).
    mutable std::optional<QMultiHash<QString, TThumb *>> m_byFoldedName;
    const QMultiHash<QString, TThumb *> &byFoldedName() const;
    QString m_folder;
    QString m_libraryPath;
    bool m_compactOnClose = false;
    TExtensionLists m_extensions = TExtensionLists::Defaults();
    TSortOrder m_sortOrder = soNone;
    std::unique_ptr<TFileSystem> m_store;
    StorePlace m_place = StorePlace::Folder;
    std::unique_ptr<QTemporaryDir> m_privateFolder; // holds a temporary library
    int m_unstoredCount = 0;
    qint32 m_knownRecords = 0; // the store's records this list has seen
    // Records another process wrote of files this list has no entry for yet (two scans of
    // a new folder): an entry added for such a file takes the record over instead of
    // storing the file a second time.
    QHash<QString, std::pair<qint32, TThumbTexts>> m_foreignRecords;

    bool m_scanning = false;
    quint64 m_scanGeneration = 0;
    std::vector<TScanDirectoryThread *> m_scanThreads; // running or finishing
    std::shared_ptr<QSemaphore> m_handOverSlots;
    std::shared_ptr<TScanMailbox> m_mailbox;
    QList<ScanSkip> m_scanSkipped;
    QList<QByteArray> m_unreachableFiles;
};
