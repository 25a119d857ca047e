/*
 * Picture answers at once from the finished or failed pictures, or queues a request and returns a
 * null image. startWaiting hands requests to the worker threads, and each finished decode files
 * its result, starts the next and signals decoded, upon which callers ask again. Only decode runs
 * on a worker; the containers are touched in the object's own thread and need no lock.
 */
#include "thumbs/screenthumbnails.h"

#include "thumbs/thumb.h"
#include "thumbs/thumbmaker.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

// Two decodes at a time: the screen fills quickly, and the scan keeps its share.
constexpr int kWorkers = 2;

QImage decode(const QString &path, int side)
{
    TThumbnailOptions options;
    options.readMetadata = false;
    options.fastResample = false;
    options.side = side;
    const TThumbnailResult result = MakeThumbnail(path, options);
    return result.ok ? result.image : QImage();
}

} // namespace

TScreenThumbnails::TScreenThumbnails(QObject *parent) : QObject(parent), m_done(KeptBytes / 1024)
{
    m_workers.setMaxThreadCount(kWorkers);
}

TScreenThumbnails::~TScreenThumbnails()
{
    // Drops jobs not yet started, so the wait covers only running decodes.
    m_workers.clear();
    m_workers.waitForDone();
}

QImage TScreenThumbnails::Picture(const QString &path, const TThumb &entry, int side, qreal ratio)
{
    // Size and date are in the key, so a changed file misses both the kept picture and an earlier
    // failure. 17 digits keep every double distinct.
    const QString key = path + u'\n' + QString::number(entry.FileSize) + u' ' +
                        QString::number(entry.FileDate, 'g', 17) + u'\n' + QString::number(side) +
                        u'@' + QString::number(ratio);
    if (const QImage *done = m_done.object(key))
        return *done;
    if (m_failed.contains(key))
        return {};
    if (m_queued.contains(key)) {
        // Asked for again (shown again): it moves ahead of older requests.
        for (qsizetype i = 0; i < m_waiting.size(); ++i) {
            if (m_waiting[i].key == key) {
                m_waiting.move(i, 0);
                break;
            }
        }
        return {};
    }
    m_queued.insert(key);
    m_waiting.prepend(Request{key, path, side, ratio});
    // A dropped key must leave m_queued too, or asking again would never queue it.
    while (m_waiting.size() > MaxWaiting)
        m_queued.remove(m_waiting.takeLast().key);
    startWaiting();
    return {};
}

void TScreenThumbnails::startWaiting()
{
    while (m_running < kWorkers && !m_waiting.isEmpty()) {
        const Request request = m_waiting.takeFirst();
        ++m_running;
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, request] {
            QImage image = watcher->result();
            image.setDevicePixelRatio(request.ratio);
            watcher->deleteLater();
            --m_running;
            m_queued.remove(request.key);
            if (image.isNull())
                m_failed.insert(request.key);
            else
                m_done.insert(request.key, new QImage(image), int(image.sizeInBytes() / 1024) + 1);
            startWaiting();
            if (!image.isNull())
                emit decoded();
        });
        watcher->setFuture(QtConcurrent::run(&m_workers, decode, request.path, request.side));
    }
}
