#include "widgets/indexdisplay.h"

#include "render/monthpage.h"
#include "thumbs/thumblist.h"

#include <QPainter>

TIndexDisplay::TIndexDisplay(QWidget *parent) : TPaperPreview(parent) {}

void TIndexDisplay::SetImageThumbs(TThumbList *thumbs)
{
    m_thumbs = thumbs;
}

void TIndexDisplay::PrintPage(QPainter &painter, QSize paper, QSizeF dpi)
{
    m_page.MotiveCount = int(FullFilenames.size());
    m_page.Motive = [this, paper](int k, bool) {
        return TFrontPage::LoadMotivePicture(FullFilenames.value(k), paper, m_page.ImageCount);
    };
    m_page.Paint(TPaintTarget{&painter, false, {}, paper, dpi});
}

void TIndexDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_page.OwnerColor = palette().color(QPalette::Window);
    m_page.MotiveCount = m_thumbs ? m_thumbs->Count() : 0;
    m_page.Motive = [this](int k, bool) {
        TThumb *thumb = m_thumbs ? m_thumbs->Thumbs(k) : nullptr;
        if (!thumb)
            return QImage();
        thumb->LoadThumbnail();
        return thumb->Image;
    };
    const TPaperInfo paper = Paper();
    m_page.Paint(TPaintTarget{&painter, true, size(), paper.size, paper.dpi});
}
