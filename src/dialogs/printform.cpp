/*
 * Collects the choices for printing or saving as PDF, but prints nothing itself. Prepare is called
 * before each showing: it fills the printer list, takes the orientation from the printer's page
 * layout and sets the captions. After the dialog is accepted, the caller reads Landscape,
 * MonthOnly and PrintIndex. Choosing a printer takes effect at once through TProgramPrinter,
 * without waiting for the dialog to be accepted.
 */
#include "dialogs/printform.h"

#include "i18n/babylon.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"
#include "widgets/programprinter.h"
#include "widgets/userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A sheet with a line of text on it, upright or lying, 45 by 45 pixels.
QPixmap orientationPicture(bool landscape, qreal ratio)
{
    // The pixmap has the screen's real pixels, 90 by 90 at a ratio of 2, while the painting below
    // still counts in 45 by 45 units.
    QPixmap picture(QSize(45, 45) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The half units put a pen of width 1 exactly on one row or column of pixels; whole numbers
    // would smear it over two.
    const QRectF sheet = landscape ? QRectF(4.5, 11.5, 36, 26) : QRectF(9.5, 4.5, 26, 36);
    p.setPen(QPen(QColor(0x3C, 0x46, 0x52), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    // A picture area in the upper half, 4 units in from the edge: the lying sheet is 26 high,
    // which leaves 26 - 4 - 13 = 9 units.
    p.fillRect(sheet.adjusted(4, 4, -4, -sheet.height() / 2), QColor(0x2F, 0x7B, 0xD6));
    for (int line = 0; line < 3; ++line) {
        const qreal y = sheet.center().y() + 4 + line * 4;
        p.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
    }
    return picture;
}

} // namespace

TPrintForm::TPrintForm(TUserDialogs &dialogs, TProgramPrinter *printer, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_printer(printer),
      m_orientationPicture(named(new QLabel, u"ImgOrientation"_s)),
      m_portrait(named(new QRadioButton(u"&Hochformat"_s), u"RBPortrait"_s)),
      m_landscape(named(new QRadioButton(u"&Querformat"_s), u"RBLandscape"_s)),
      m_all(named(new QRadioButton(u"&Gesamten Kalender lt. Einstellungen"_s), u"RBAll"_s)),
      m_month(named(new QRadioButton(u"Nur &Monat %s"_s), u"RBMonth"_s)),
      m_printIndex(named(new QCheckBox(u"Deck&blatt drucken"_s), u"ChkPrintIndex"_s)),
      m_printerChoice(named(new QComboBox, u"CBPrinter"_s))
{
    setObjectName(u"PrintForm"_s);
    setWindowTitle(u"Drucken..."_s);
    setProperty("helpContext", 400);
    // Radio buttons exclude each other within one parent. The group boxes below make two separate
    // pairs of these four, so orientation and range are chosen independently.
    m_portrait->setChecked(true);
    m_all->setChecked(true);
    m_month->setProperty("tag", 1); // its caption names the month
    m_orientationPicture->setFixedSize(45, 45);
    // One connection is enough: whichever button of the pair is chosen, the portrait button
    // changes its state.
    connect(m_portrait, &QRadioButton::toggled, this, &TPrintForm::showOrientation);

    // The system's printers; the jobs go to the one shown.
    auto *printerBox = named(new QGroupBox(u"Drucker"_s), u"GBPrinter"_s);
    m_printerBox = printerBox;
    auto *printerLayout = new QVBoxLayout(printerBox);
    printerLayout->addWidget(m_printerChoice);
    m_printerChoice->setMinimumContentsLength(24);
    // activated comes from the user's choice alone, not from code, so showPrinters can refill the
    // list without selecting a printer.
    connect(m_printerChoice, &QComboBox::activated, this, &TPrintForm::printerChosen);

    auto *orientation = named(new QGroupBox(u"Ausrichtung"_s), u"GBOrientation"_s);
    auto *choices = new QVBoxLayout;
    choices->addWidget(m_portrait);
    choices->addWidget(m_landscape);
    auto *orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(m_orientationPicture);
    orientationLayout->addLayout(choices, 1);

    auto *section = named(new QGroupBox(u"Bereich"_s), u"GBSection"_s);
    auto *sectionLayout = new QVBoxLayout(section);
    sectionLayout->addWidget(m_all);
    sectionLayout->addWidget(m_month);
    sectionLayout->addWidget(m_printIndex);

    auto *buttons = new QDialogButtonBox;
    QPushButton *setup =
        named(buttons->addButton(u"&Einrichten..."_s, QDialogButtonBox::ActionRole), u"BtnSetup"_s);
    QPushButton *print =
        named(buttons->addButton(u"&Drucken"_s, QDialogButtonBox::AcceptRole), u"BtnPrint"_s);
    m_go = print;
    named(buttons->addButton(u"&Abbrechen"_s, QDialogButtonBox::RejectRole), u"Button3"_s);
    print->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The printer's own setup; the orientation choice here stays as it is.
    connect(setup, &QPushButton::clicked, this, [this] {
        // The setup works directly on the program's printer, and PaperChanged is called only when
        // it was accepted.
        QPageSetupDialog dialog(m_printer->Printer(), this);
        if (m_dialogs.Run(&dialog) == QDialog::Accepted)
            m_printer->PaperChanged();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addWidget(orientation);
    layout->addWidget(section);
    layout->addWidget(buttons);
    // The dialog keeps to the size its contents ask for, so it shrinks when Prepare hides the
    // printer box for a PDF.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TranslateForm(this, true);
    // The portrait button was checked before its signal was connected, so the first picture has to
    // be drawn here.
    showOrientation();
}

void TPrintForm::Prepare(const QString &monthName, Output output)
{
    const bool pdf = output == Output::Pdf;
    m_printerBox->setVisible(!pdf);
    // The captions are looked up at each showing, so they follow both the output and the current
    // language.
    setWindowTitle(pdf ? Translate(u"PdfFormTitle"_s, u"Als PDF speichern"_s)
                       : Translate(u"PrintFormTitle"_s, u"Drucken..."_s));
    m_go->setText(pdf ? Translate(u"BtnSavePdf"_s, u"&Speichern"_s)
                      : Translate(u"BtnPrintPages"_s, u"&Drucken"_s));
    m_printIndex->setText(pdf ? Translate(u"PdfFrontPage"_s, u"&Deckblatt als erste Seite"_s)
                              : Translate(u"PrintFrontPage"_s, u"Deck&blatt drucken"_s));
    showPrinters();
    const bool landscape =
        m_printer->Printer()->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? m_landscape : m_portrait)->setChecked(true);
    // No signal comes when the orientation is the same as last time. The call redraws the picture
    // even then, for example for a screen with another pixel ratio.
    showOrientation();
    m_month->setText(
        Translate(u"SelMonthOnly"_s, u"Nur &markierten Monat (%s)"_s).replace(u"%s"_s, monthName));
}

// Reads the system's printers afresh. Without any, the box is disabled and holds a notice as its
// single entry, which therefore cannot be chosen as a printer.
void TPrintForm::showPrinters()
{
    m_printerChoice->clear();
    const QStringList printers = TProgramPrinter::AvailablePrinters();
    m_printerChoice->addItems(printers);
    m_printerChoice->setEnabled(!printers.isEmpty());
    if (printers.isEmpty())
        m_printerChoice->addItem(Translate(u"NoPrinter"_s, u"Kein Drucker eingerichtet"_s));
    else
        m_printerChoice->setCurrentIndex(
            std::max(0, int(printers.indexOf(m_printer->PrinterName()))));
}

void TPrintForm::printerChosen(int index)
{
    TWriteResult saved;
    // If the printer cannot be selected, the list is filled again, which brings the box back to
    // the printer in use.
    if (!m_printer->SelectPrinter(m_printerChoice->itemText(index), &saved)) {
        showPrinters();
        return;
    }
    // Selecting the printer and saving that choice are separate results: the new printer is in use
    // even if the user has to be told that the settings were not saved.
    TellIfSettingsNotSaved(m_dialogs, this, saved);
    // The new printer's paper and orientation.
    const bool landscape =
        m_printer->Printer()->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? m_landscape : m_portrait)->setChecked(true);
    showOrientation();
}

void TPrintForm::showOrientation()
{
    m_orientationPicture->setPixmap(orientationPicture(Landscape(), devicePixelRatioF()));
}

bool TPrintForm::Landscape() const
{
    return m_landscape->isChecked();
}

// False stands for the whole calendar, as the two range buttons exclude each other. The front page
// is a check box and independent of both.
bool TPrintForm::MonthOnly() const
{
    return m_month->isChecked();
}

bool TPrintForm::PrintIndex() const
{
    return m_printIndex->isChecked();
}
