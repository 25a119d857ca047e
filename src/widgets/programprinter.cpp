#include "widgets/programprinter.h"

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
    if (!m_paper)
        m_paper = ReadPaperSize(Printer());
    return *m_paper;
}

void TProgramPrinter::PaperChanged()
{
    m_paper.reset();
    emit paperChanged();
}
