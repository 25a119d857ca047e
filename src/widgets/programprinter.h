#pragma once

#include "common/safewrite.h"
#include "widgets/papersize.h"

#include <QObject>

#include <memory>
#include <optional>

class QPrinter;

// The program's one printer. Building a QPrinter costs 10 to 50 ms, so it is built the
// first time a preview or a print command needs it, never at start-up and never per
// paint. Previews take their paper from it, so they keep the printer's proportions and
// orientation.
class TProgramPrinter : public QObject {
    Q_OBJECT
public:
    explicit TProgramPrinter(QObject *parent = nullptr);
    ~TProgramPrinter() override;

    QPrinter *Printer();
    // The page the previews show: the print shop's sheet while one is chosen to be shown,
    // else the printer's page.
    TPaperInfo Paper();
    // The printable page of the printer, read once and kept until PaperChanged.
    TPaperInfo PrinterPaper();
    bool Built() const { return bool(m_printer); }

    // To be called after the printer or its page setup changed.
    void PaperChanged();

    // The pages go to a print shop on this sheet (the previews show it), or to the printer
    // again (none).
    void SetPrintShopSheet(const std::optional<TSheetFormat> &sheet, const QString &paperName);
    bool PrintShop() const { return m_sheet.has_value(); }

    // Pictures printed at fewer dots per inch than this are pointed out.
    int MinimumDpi() const { return m_minimumDpi; }
    void SetMinimumDpi(int dpi);

    // The system's printers, and the one jobs go to now.
    static QStringList AvailablePrinters();
    QString PrinterName();
    // Sends the jobs to another of the system's printers, whose paper and orientation
    // then count, and remembers it for the user. False (nothing changed) for a name the
    // system does not know. `saved` tells whether remembering it worked.
    bool SelectPrinter(const QString &name, TWriteResult *saved = nullptr);

signals:
    void paperChanged();

private:
    std::unique_ptr<QPrinter> m_printer;
    std::optional<TPaperInfo> m_paper;
    std::optional<TPaperInfo> m_printerPaper;
    std::optional<TSheetFormat> m_sheet;
    QString m_sheetPaperName;
    int m_minimumDpi = 200;
};
