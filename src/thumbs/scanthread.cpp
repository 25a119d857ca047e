#include "thumbs/scanthread.h"

#include <QDirIterator>
#include <QFuture>
#include <QSemaphore>
#include <QtConcurrent>
#include <QThreadPool>

#include <deque>

TScanDirectoryThread::TScanDirectoryThread(Job job) : m_job(std::move(job)) {}

bool TScanDirectoryThread::takeHandOverSlot()
{
    while (!stopping()) {
        if (m_job.handOverSlots->tryAcquire(1, 20))
            return true;
    }
    return false;
}

// Queues a call on the list's thread. The list releases the slot when the call ran; a
// list that stopped this scan drops the call (and, destroyed, drops its queued calls).
void TScanDirectoryThread::handOver(std::function<void(TThumbList *)> call)
{
    if (!takeHandOverSlot())
        return;
    TThumbList *list = m_job.list;
    QMetaObject::invokeMethod(
        list, [list, call = std::move(call)] { call(list); }, Qt::QueuedConnection);
}

bool TScanDirectoryThread::needsThumbnail(const TDirEntry &entry) const
{
    if (m_job.extensions.FileKind(entry.name) != fkPicture || !IsDecodablePicture(entry.name))
        return false;
    const auto known = m_job.knownSizes.constFind(entry.name);
    return known == m_job.knownSizes.cend() ||
           *known != std::min<qint64>(entry.size, std::numeric_limits<qint32>::max());
}

void TScanDirectoryThread::run()
{
    std::vector<TDirEntry> entries;
    QDirIterator it(m_job.folder, QDir::Files | QDir::NoDotAndDotDot);
    while (!stopping() && it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The folder's own library is no file of the user's.
        if (info.fileName().compare(TThumbList::LibraryName, Qt::CaseInsensitive) == 0 ||
            info.fileName().compare(TThumbList::CompactionName, Qt::CaseInsensitive) == 0)
            continue;
        entries.push_back(TDirEntry{info.fileName(), info.size(), info.lastModified()});
    }

    QThreadPool workers;
    workers.setMaxThreadCount(std::max(1, m_job.workers));
    // Pictures are decoded a little ahead of the hand-over, in folder order.
    const std::size_t lookAhead = std::size_t(std::max(1, m_job.workers)) * 2;
    std::deque<std::pair<std::size_t, QFuture<TThumbnailResult>>> pending;
    std::size_t nextToStart = 0;
    const auto startDecoding = [&](std::size_t upTo) {
        for (; nextToStart < entries.size() && nextToStart <= upTo; ++nextToStart) {
            const TDirEntry &entry = entries[nextToStart];
            if (!needsThumbnail(entry))
                continue;
            const QString path = m_job.folder + entry.name;
            pending.emplace_back(nextToStart,
                                 QtConcurrent::run(&workers, [path, options = m_job.options] {
                                     return MakeThumbnail(path, options);
                                 }));
        }
    };

    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n && !stopping(); ++i) {
        startDecoding(i + lookAhead);
        if (m_job.reportProgress) {
            const int percent = int((i + 1) * 100 / n);
            const quint64 generation = m_job.generation;
            handOver([generation, percent](TThumbList *list) {
                list->applyProgress(generation, percent);
            });
        }
        if (m_job.extensions.FileKind(entries[i].name) == fkNone)
            continue;
        auto found = std::make_shared<TThumbList::FoundFile>();
        found->entry = entries[i];
        if (!pending.empty() && pending.front().first == i) {
            found->thumbnail = pending.front().second.result();
            pending.pop_front();
        }
        const quint64 generation = m_job.generation;
        handOver([generation, found](TThumbList *list) { list->applyFound(generation, *found); });
    }
    // Workers still decoding finish before the thread ends; queued ones are dropped.
    workers.clear();
    workers.waitForDone();

    const quint64 generation = m_job.generation;
    TThumbList *list = m_job.list;
    QMetaObject::invokeMethod(
        list, [list, generation] { list->applyScanEnd(generation); }, Qt::QueuedConnection);
}
