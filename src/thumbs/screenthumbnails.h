#pragma once

#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

class TThumb;

// Thumbnails for places with more device pixels than the library's thumbnails have (a
// screen with more device pixels than logical ones, a large cell), which would otherwise
// be enlarged: decoded from the picture files on worker threads,
// the latest request first, and kept up to a memory limit for repaints and scrolling back.
class TScreenThumbnails : public QObject {
    Q_OBJECT
public:
    // What is kept: about 650 thumbnails of 160 pixels.
    static constexpr qint64 KeptBytes = 64LL * 1024 * 1024;
    // Requests beyond this many still waiting are forgotten, oldest first: they were for
    // cells scrolled away long ago.
    static constexpr int MaxWaiting = 200;

    explicit TScreenThumbnails(QObject *parent = nullptr);
    ~TScreenThumbnails() override;

    // The thumbnail of the entry's file, `side` device pixels on its long side and with the
    // device pixel ratio set, once decoded; until then (and for a file that cannot be
    // decoded) a null image, and the decode is queued. The entry's file size and date tell
    // the states of one file apart.
    QImage Picture(const QString &path, const TThumb &entry, int side, qreal ratio = 1);

signals:
    // A picture asked for is ready: ask again.
    void decoded();

private:
    struct Request {
        QString key;
        QString path;
        int side = 0;
        qreal ratio = 1;
    };
    void startWaiting();

    QCache<QString, QImage> m_done;
    QSet<QString> m_failed;
    QSet<QString> m_queued; // waiting or running
    QList<Request> m_waiting;
    int m_running = 0;
    QThreadPool m_workers; // last: its jobs end before the rest goes
};
