#pragma once

#include "imaging/pictureloader.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

// Shows one picture file, decoded on a worker thread, either zoomed to fit the widget or
// at a zoom factor; reports the load progress in percent.
class TPictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit TPictureViewer(QWidget *parent = nullptr);
    ~TPictureViewer() override;

    // Starts loading; `loaded` or `failed` follows. A load still running is forgotten.
    void LoadFile(const QString &path);
    bool Loading() const { return m_watcher.isRunning(); }
    QString FileName() const { return m_path; }
    bool HasPicture() const { return !m_image.isNull(); }
    // Why no picture is shown ("Bild nicht gefunden", "Bild nicht lesbar"); empty otherwise.
    QString Problem() const { return m_problem; }
    // The whole picture's size, upright (the shown image may be decoded smaller).
    QSize PictureSize() const { return m_fullSize; }

    bool ZoomToFit() const { return m_fit; }
    void SetZoomToFit(bool fit);
    int Zoom() const { return m_zoomPercent; } // with ZoomToFit off
    void SetZoom(int percent);
    // Whether the picture at 100 % is wider or taller than the widget.
    bool LargerThanView() const;

signals:
    void progress(int percent);
    void loaded();
    void failed(const QString &error);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void finished();
    // The picture made smaller for the device pixels it is shown at, kept for repaints.
    const QImage &shownAt(QSize devicePixels);

    QString m_path;
    QImage m_image;
    QImage m_shown;
    QString m_problem;
    QSize m_fullSize;
    bool m_fit = true;
    int m_zoomPercent = 100;
    QFutureWatcher<TLoadedPicture> m_watcher;
};
