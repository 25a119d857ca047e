#include "widgets/indexdisplay.h"

#include "render/monthpage.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbmaker.h"

#include <QPainter>

TIndexDisplay::TIndexDisplay(QWidget *parent) : TPaperPreview(parent)
{
    connect(&m_screenThumbnails, &TScreenThumbnails::decoded, this, qOverload<>(&QWidget::update));
}

void TIndexDisplay::SetImageThumbs(TThumbList *thumbs)
{
    m_thumbs = thumbs;
}

void TIndexDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_page.OwnerColor = palette().color(QPalette::Window);
    m_page.MotiveCount = m_thumbs ? m_thumbs->Count() : 0;
    m_page.Motive = [this](int k, bool, QSize cell) { return motivePicture(k, cell); };
    const TPaperInfo paper = Paper();
    TPaintTarget target{&painter, true, size(), paper.size, paper.dpi};
    target.devicePixelRatio = devicePixelRatioF();
    m_page.Paint(target);
}

// Until the sharper picture is decoded the thumbnail stands in. Its side is a whole number
// of thumbnail sides, so that resizing the preview decodes anew only now and then.
QImage TIndexDisplay::motivePicture(int k, QSize cell)
{
    TThumb *thumb = m_thumbs ? m_thumbs->Thumbs(k) : nullptr;
    if (!thumb)
        return QImage();
    thumb->LoadThumbnail();
    const int need = std::max(cell.width(), cell.height());
    const QString path = PathOfMotive ? PathOfMotive(k) : QString();
    if (thumb->Image.isNull() || need <= ThumbnailSide || path.isEmpty())
        return thumb->Image;
    const int side = (need + ThumbnailSide - 1) / ThumbnailSide * ThumbnailSide;
    const QImage sharp = m_screenThumbnails.Picture(path, *thumb, side);
    return sharp.isNull() ? thumb->Image : sharp;
}
