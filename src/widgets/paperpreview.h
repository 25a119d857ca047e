#pragma once

#include "widgets/papersize.h"

#include <QWidget>

class TProgramPrinter;

// A preview of a printed page: it shows the paper of the program's printer, and paints
// again when that paper changes.
class TPaperPreview : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The printer whose paper the preview shows (not owned); without one an A4 sheet in
    // portrait at 300 dpi.
    void SetPrinter(TProgramPrinter *printer);

protected:
    TPaperInfo Paper() const;

private:
    TProgramPrinter *m_printer = nullptr;
};
