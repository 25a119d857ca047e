#pragma once

#include "thumbs/filekinds.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbmaker.h"

#include <QHash>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class QSemaphore;

// What the scan hands to the list for one file of the folder.
struct TThumbList::FoundFile {
    TDirEntry entry;
    std::optional<TThumbnailResult> thumbnail; // made ahead for new and changed pictures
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

    struct Job {
        TThumbList *list = nullptr; // only the target of queued calls
        quint64 generation = 0;
        QString folder;                    // ends with "/"
        TExtensionLists extensions;        // a copy: the list may change its own
        QHash<QString, qint64> knownSizes; // stored entries, by file name
        TThumbnailOptions options;
        int workers = 2;
        bool reportProgress = false;
        std::shared_ptr<QSemaphore> handOverSlots;
    };

    explicit TScanDirectoryThread(Job job);

    void requestStop() { m_stop = true; }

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
