#include "widgets/programprinter.h"

#include <QPrinter>

TProgramPrinter::TProgramPrinter(QObject *parent) : QObject(parent) {}

TProgramPrinter::~TProgramPrinter() = default;

QPrinter *TProgramPrinter::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

TPaperInfo TProgramPrinter::Paper()
{
    if (!m_paper)
        m_paper = ReadPaperSize(Printer());
    return *m_paper;
}

void TProgramPrinter::PaperChanged()
{
    m_paper.reset();
    emit paperChanged();
}
