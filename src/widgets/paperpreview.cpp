#include "widgets/paperpreview.h"

#include "widgets/programprinter.h"

void TPaperPreview::SetPrinter(TProgramPrinter *printer)
{
    if (m_printer)
        disconnect(m_printer, nullptr, this, nullptr);
    m_printer = printer;
    if (m_printer)
        connect(m_printer, &TProgramPrinter::paperChanged, this, qOverload<>(&QWidget::update));
    update();
}

TPaperInfo TPaperPreview::Paper() const
{
    return m_printer ? m_printer->Paper() : TPaperInfo();
}
