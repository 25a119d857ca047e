#include "widgets/programprinter.h"

#include "render/papersizes.h"
#include "startup/settings.h"

#include <QPrinter>
#include <QPrinterInfo>

TProgramPrinter::TProgramPrinter(QObject *parent) : QObject(parent) {}

TProgramPrinter::~TProgramPrinter() = default;

QPrinter *TProgramPrinter::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer chosen last time, while the system still has it.
        const QString saved = SavedPrinterName();
        if (!saved.isEmpty() && AvailablePrinters().contains(saved))
            m_printer->setPrinterName(saved);
    }
    return m_printer.get();
}

QStringList TProgramPrinter::AvailablePrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TProgramPrinter::PrinterName()
{
    return Printer()->printerName();
}

bool TProgramPrinter::SelectPrinter(const QString &name, TWriteResult *saved)
{
    if (name.isEmpty() || !AvailablePrinters().contains(name))
        return false;
    QPrinter *printer = Printer();
    if (printer->printerName() != name) {
        // An unknown name is ignored without a word: the name tells whether it took.
        printer->setPrinterName(name);
        if (printer->printerName() != name)
            return false;
        PaperChanged();
    }
    const TWriteResult written = SavePrinterName(name);
    if (saved)
        *saved = written;
    return true;
}

TPaperInfo TProgramPrinter::Paper()
{
    if (m_paper)
        return *m_paper;
    if (m_sheet) {
        // A print shop's page is laid out as the PDF for it is drawn, at 300 dpi.
        TPaperInfo paper;
        paper.sheet = LayoutSheet(*m_sheet, 300);
        paper.size = paper.sheet->pagePx.size();
        paper.dpi = QSizeF(300, 300);
        paper.landscape = m_sheet->trim.width() > m_sheet->trim.height();
        paper.paperName = m_sheetPaperName;
        m_paper = paper;
    } else {
        m_paper = PrinterPaper();
    }
    return *m_paper;
}

TPaperInfo TProgramPrinter::PrinterPaper()
{
    if (!m_printerPaper) {
        m_printerPaper = ReadPaperSize(Printer());
        m_printerPaper->paperName = PaperSizeName(Printer()->pageLayout().pageSize());
    }
    return *m_printerPaper;
}

void TProgramPrinter::SetMinimumDpi(int dpi)
{
    if (dpi == m_minimumDpi)
        return;
    m_minimumDpi = dpi;
    emit paperChanged();
}

void TProgramPrinter::SetPrintShopSheet(const std::optional<TSheetFormat> &sheet,
                                        const QString &paperName)
{
    if (sheet == m_sheet && paperName == m_sheetPaperName)
        return;
    m_sheet = sheet;
    m_sheetPaperName = paperName;
    PaperChanged();
}

void TProgramPrinter::PaperChanged()
{
    m_paper.reset();
    m_printerPaper.reset();
    emit paperChanged();
}
