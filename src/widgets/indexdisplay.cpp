#include "widgets/indexdisplay.h"

#include "render/monthpage.h"
#include "thumbs/thumblist.h"
#include "widgets/programprinter.h"

#include <QPainter>

TIndexDisplay::TIndexDisplay(QWidget *parent) : QWidget(parent) {}

void TIndexDisplay::SetImageThumbs(TThumbList *thumbs)
{
    m_thumbs = thumbs;
}

void TIndexDisplay::SetPrinter(TProgramPrinter *printer)
{
    if (m_printer)
        disconnect(m_printer, nullptr, this, nullptr);
    m_printer = printer;
    if (m_printer)
        connect(m_printer, &TProgramPrinter::paperChanged, this, qOverload<>(&QWidget::update));
    update();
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
    const TPaperInfo paper = m_printer ? m_printer->Paper() : TPaperInfo();
    m_page.Paint(TPaintTarget{&painter, true, size(), paper.size, paper.dpi});
}
