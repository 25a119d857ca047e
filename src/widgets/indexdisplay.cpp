#include "widgets/indexdisplay.h"

#include "render/monthpage.h"
#include "thumbs/thumblist.h"

#include <QPainter>

TIndexDisplay::TIndexDisplay(QWidget *parent) : QWidget(parent) {}

void TIndexDisplay::SetImageThumbs(TThumbList *thumbs)
{
    m_thumbs = thumbs;
    m_page.Motive = [this](int k, bool) {
        TThumb *thumb = m_thumbs ? m_thumbs->Thumbs(k) : nullptr;
        if (!thumb)
            return QImage();
        thumb->LoadThumbnail();
        return thumb->Image;
    };
}

void TIndexDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_page.OwnerColor = palette().color(QPalette::Window);
    m_page.MotiveCount = m_thumbs ? m_thumbs->Count() : 0;
    m_page.Paint(TPaintTarget{&painter, true, size(), PaperSize, QSizeF(300, 300)});
}
