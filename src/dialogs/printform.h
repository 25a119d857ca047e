#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TProgramPrinter;
class TUserDialogs;

// The print options: orientation, all pages or only the marked month, and whether the
// front page is printed too. Made once and reused, so the choices stay between prints.
class TPrintForm : public QDialog {
    Q_OBJECT
public:
    TPrintForm(TUserDialogs &dialogs, TProgramPrinter *printer, QWidget *parent = nullptr);

    // Where the pages go: to the printer, or into a PDF file (no printer to choose then).
    enum class Output { Printer, Pdf };

    // Before each showing: the orientation the printer has, the caption of "only the
    // marked month" with that month's name, and the texts for where the pages go.
    void Prepare(const QString &monthName, Output output = Output::Printer);

    bool Landscape() const;
    bool MonthOnly() const;
    bool PrintIndex() const;

    QComboBox *PrinterChoice() const { return m_printerChoice; }

private:
    void showOrientation();
    void showPrinters();
    void printerChosen(int index);

    TUserDialogs &m_dialogs;
    TProgramPrinter *m_printer;
    QLabel *m_orientationPicture;
    QRadioButton *m_portrait, *m_landscape, *m_all, *m_month;
    QCheckBox *m_printIndex;
    QComboBox *m_printerChoice;
    QWidget *m_printerBox;
    QPushButton *m_go;
};
