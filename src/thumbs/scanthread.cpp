#include "thumbs/scanthread.h"

#include "platform/rawnames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFuture>
#include <QSemaphore>
#include <QtConcurrent>
#include <QThreadPool>

#include <deque>
#include <vector>

bool TScanMailbox::post(std::function<void(TThumbList *)> call)
{
    const std::lock_guard lock(m_mutex);
    if (!m_list)
        return false;
    TThumbList *list = m_list;
    QMetaObject::invokeMethod(
        list, [list, call = std::move(call)] { call(list); }, Qt::QueuedConnection);
    return true;
}

void TScanMailbox::close()
{
    const std::lock_guard lock(m_mutex);
    m_list = nullptr;
}

namespace {

// Threads left to end by themselves. Never destroyed: one may end after main() has.
std::mutex &detachedMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::vector<TScanDirectoryThread *> &detachedThreads()
{
    static auto *threads = new std::vector<TScanDirectoryThread *>;
    return *threads;
}

// At exit, a thread that is only finishing a picture gets a moment to end before the
// program's statics go; one that waits on a hung file system is abandoned.
constexpr int ExitWaitMs = 2000;

void waitForDetachedAtExit()
{
    const QDeadlineTimer deadline(ExitWaitMs);
    const std::lock_guard lock(detachedMutex());
    for (TScanDirectoryThread *thread : detachedThreads())
        thread->wait(deadline);
}

} // namespace

TScanDirectoryThread::TScanDirectoryThread(Job job) : m_job(std::move(job)) {}

void TScanDirectoryThread::Detach(TScanDirectoryThread *thread)
{
    ReapDetached();
    const std::lock_guard lock(detachedMutex());
    static bool waitsAtExit = false;
    if (!std::exchange(waitsAtExit, true))
        qAddPostRoutine(waitForDetachedAtExit);
    detachedThreads().push_back(thread);
}

int TScanDirectoryThread::ReapDetached()
{
    const std::lock_guard lock(detachedMutex());
    auto &threads = detachedThreads();
    std::erase_if(threads, [](TScanDirectoryThread *thread) {
        if (!thread->wait(QDeadlineTimer(0)))
            return false;
        delete thread;
        return true;
    });
    return int(threads.size());
}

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
    if (takeHandOverSlot() && !m_job.mailbox->post(std::move(call)))
        requestStop();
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
        // A name Qt could not decode comes mangled and names no file; it is reported
        // from the raw listing instead.
        if (!info.exists())
            continue;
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
            pending.emplace_back(nextToStart, QtConcurrent::run(&workers, [this, path] {
                                     return m_job.makeThumbnail(path, m_job.options);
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
    if (stopping())
        return;

    QList<QByteArray> unreachable;
    for (const QByteArray &name : UnreachableNames(m_job.folder)) {
        if (m_job.extensions.FileKind(QFile::decodeName(name)) != fkNone)
            unreachable.append(name);
    }
    const quint64 generation = m_job.generation;
    m_job.mailbox->post([generation, unreachable](TThumbList *list) {
        list->applyScanEnd(generation, unreachable);
    });
}
