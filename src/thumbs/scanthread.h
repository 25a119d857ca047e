#pragma once

#include "thumbs/filekinds.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbmaker.h"

#include <QHash>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QSemaphore;

// What the scan hands to the list for one file of the folder.
struct TThumbList::FoundFile {
    TDirEntry entry;
    std::optional<TThumbnailResult> thumbnail; // made ahead for new and changed pictures
};

// The way from a scan to its list: calls queued on the list's thread. The list closes it
// when it goes, and a scan that outlives its list then sends nothing more; what was
// queued before goes with the list (Qt drops the queued calls of a destroyed object).
class TScanMailbox {
public:
    explicit TScanMailbox(TThumbList *list) : m_list(list) {}

    // False when the list is gone.
    bool post(std::function<void(TThumbList *)> call);
    void close();

private:
    std::mutex m_mutex;
    TThumbList *m_list;
};

// Walks a folder for a list: collects its files, makes the thumbnails of new and changed
// pictures on a few worker threads, and hands each file to the list's thread in the
// folder's order. It never touches the list itself: hand-overs are queued calls that the
// list drops when they belong to a scan it has stopped, and the thread never waits for
// the list's thread, so stopping and destroying can never deadlock.
class TScanDirectoryThread : public QThread {
    Q_OBJECT
public:
    // Hand-overs queued at once; bounds the memory of thumbnails waiting to be stored.
    static constexpr int HandOverSlots = 8;

    using ThumbnailMaker =
        std::function<TThumbnailResult(const QString &path, const TThumbnailOptions &)>;

    struct Job {
        std::shared_ptr<TScanMailbox> mailbox;
        quint64 generation = 0;
        QString folder;                    // ends with "/"
        TExtensionLists extensions;        // a copy: the list may change its own
        QHash<QString, qint64> knownSizes; // stored entries, by file name
        TThumbnailOptions options;
        ThumbnailMaker makeThumbnail;
        int workers = 2;
        bool reportProgress = false;
        std::shared_ptr<QSemaphore> handOverSlots;
    };

    explicit TScanDirectoryThread(Job job);

    void requestStop() { m_stop = true; }

    // A thread that did not end in time (a worker waits on a hung file system) is left
    // to end by itself; it is deleted once it has.
    static void Detach(TScanDirectoryThread *thread);
    // Deletes the detached threads that have ended; returns how many still run.
    static int ReapDetached();

protected:
    void run() override;

private:
    bool stopping() const { return m_stop.load(); }
    bool takeHandOverSlot();
    void handOver(std::function<void(TThumbList *)> call);
    bool needsThumbnail(const TDirEntry &entry) const;

    Job m_job;
    std::atomic<bool> m_stop = false;
};
