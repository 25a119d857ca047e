#include "widgets/pictureviewer.h"

#include "i18n/babylon.h"
#include "imaging/pictureloader.h"

#include <QFileInfo>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Large enough to stay sharp on a big screen at twice the pixel density, small enough
// that a 50-megapixel picture decodes quickly at a reduced size.
constexpr int ShownSide = 2400;

} // namespace

using namespace Qt::StringLiterals;

TPictureViewer::TPictureViewer(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(80, 60);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    connect(&m_watcher, &QFutureWatcher<TLoadedPicture>::finished, this, &TPictureViewer::finished);
}

TPictureViewer::~TPictureViewer()
{
    m_watcher.waitForFinished();
}

void TPictureViewer::LoadFile(const QString &path)
{
    m_path = path;
    emit progress(1);
    TLoadOptions options;
    options.reduceFor = QSize(ShownSide, ShownSide);
    m_watcher.setFuture(
        QtConcurrent::run([path, options] { return LoadPictureFile(path, options); }));
}

void TPictureViewer::finished()
{
    const TLoadedPicture picture = m_watcher.result();
    if (picture.image.isNull()) {
        // Never the picture shown before: it would pass for this one.
        m_image = QImage();
        m_shown = QImage();
        m_fullSize = QSize();
        m_problem = QFileInfo::exists(m_path)
                        ? Translate(u"PictureUnreadable"_s, u"Bild nicht lesbar"_s)
                        : Translate(u"PictureNotFound"_s, u"Bild nicht gefunden"_s);
        update();
        emit progress(100);
        emit failed(picture.error);
        return;
    }
    m_problem.clear();
    m_image = picture.image;
    m_shown = QImage();
    m_fullSize = picture.fullSize.isValid() ? picture.fullSize : picture.image.size();
    update();
    emit progress(100);
    emit loaded();
}

void TPictureViewer::SetZoomToFit(bool fit)
{
    m_fit = fit;
    update();
}

void TPictureViewer::SetZoom(int percent)
{
    m_fit = false;
    m_zoomPercent = std::max(1, percent);
    update();
}

bool TPictureViewer::LargerThanView() const
{
    return m_fullSize.width() > width() || m_fullSize.height() > height();
}

void TPictureViewer::paintEvent(QPaintEvent *)
{
    if (m_image.isNull()) {
        if (!m_problem.isEmpty()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_problem);
        }
        return;
    }
    QSizeF shown = m_fullSize * (m_zoomPercent / 100.0);
    if (m_fit)
        shown = QSizeF(m_fullSize).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                        shown);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = devicePixelRatioF();
    const QSize device = (shown * ratio).toSize();
    if (device.width() < m_image.width() && device.height() < m_image.height()) {
        // On whole device pixels, which the painter then takes one for one.
        const QPointF corner(std::round(target.left() * ratio) / ratio,
                             std::round(target.top() * ratio) / ratio);
        painter.drawImage(corner, shownAt(device));
    } else {
        painter.drawImage(target, m_image); // zoomed in further than the decode has pixels
    }
}

// The painter would sample the decoded picture, thousands of pixels wide, anew at every
// repaint, and sampling leaves out pixels; scaling once averages all of them.
const QImage &TPictureViewer::shownAt(QSize devicePixels)
{
    if (m_shown.size() != devicePixels || m_shown.devicePixelRatio() != devicePixelRatioF()) {
        m_shown = m_image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_shown.setDevicePixelRatio(devicePixelRatioF());
    }
    return m_shown;
}
