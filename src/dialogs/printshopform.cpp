/*
 * Edits the settings for a file meant for a print shop and hands them back as a
 * TPrintShopSettings; writing the file is left to the caller. Prepare must run before each
 * showing, because it alone fills the paper list and puts the given settings into the controls.
 * Once the dialog is accepted, Settings reads the controls back, while MonthOnly is asked
 * separately as it is not part of the settings. Two small slots keep dependent fields in step:
 * paperChosen the width and height, showEnabled the colour profile.
 */
#include "dialogs/printshopform.h"

#include "i18n/babylon.h"
#include "render/papersizes.h"
#include "render/sheetlayout.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"
#include "widgets/userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QDoubleSpinBox *millimetreBox(const QString &name, double from, double to)
{
    // Takes tenths of a millimetre, while the arrows move by whole ones. A value set from outside
    // the range is moved to its nearest end.
    auto *box = named(new QDoubleSpinBox, name);
    box->setRange(from, to);
    box->setDecimals(1);
    box->setSingleStep(1);
    box->setSuffix(u" mm"_s);
    return box;
}

// The combo box's entry for a paper of the user's own size.
constexpr int kOwnSize = -1;

} // namespace

// The binding margin may be as large as MaxPaperSide less MinPaperSide, so that even at its limit
// the largest paper keeps a side of MinPaperSide.
TPrintShopForm::TPrintShopForm(TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_paper(named(new QComboBox, u"CBPaper"_s)),
      m_width(millimetreBox(u"SEPaperWidth"_s, MinPaperSide, MaxPaperSide)),
      m_height(millimetreBox(u"SEPaperHeight"_s, MinPaperSide, MaxPaperSide)),
      m_portrait(named(new QRadioButton(u"&Hochformat"_s), u"RBPortrait"_s)),
      m_landscape(named(new QRadioButton(u"&Querformat"_s), u"RBLandscape"_s)),
      m_bleed(millimetreBox(u"SEBleed"_s, 0, MaxBleed)),
      m_cropMarks(named(new QCheckBox(u"Sch&nittmarken"_s), u"ChkCropMarks"_s)),
      m_pdfx(named(new QCheckBox(u"&PDF/X-3 in CMYK (Druckvorstufe)"_s), u"ChkPdfX"_s)),
      m_profile(named(new QLineEdit, u"EProfile"_s)),
      m_binding(millimetreBox(u"SEBinding"_s, 0, MaxPaperSide - MinPaperSide)),
      m_all(named(new QRadioButton(u"&Gesamten Kalender lt. Einstellungen"_s), u"RBAll"_s)),
      m_month(named(new QRadioButton(u"Nur &Monat %s"_s), u"RBMonth"_s)),
      m_frontPage(named(new QCheckBox(u"&Deckblatt als erste Seite"_s), u"ChkShopFrontPage"_s)),
      m_showSheet(
          named(new QCheckBox(u"&Vorschau zeigt Beschnitt und Bindung"_s), u"ChkShowSheet"_s)),
      m_minimumDpi(named(new QSpinBox, u"SEMinimumDpi"_s))
{
    setObjectName(u"PrintShopForm"_s);
    setWindowTitle(u"Für Druckerei speichern"_s);
    setProperty("helpContext", 400);
    m_month->setProperty("tag", 1); // its caption names the month
    m_paper->setProperty("tag", 1); // its entries are made here
    m_minimumDpi->setRange(50, 1200);
    m_minimumDpi->setSuffix(u" dpi"_s);
    m_profile->setMinimumWidth(260);
    // Unlike activated, this signal also comes when code changes the entry, so Prepare has to
    // block it while it rebuilds the list.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &TPrintShopForm::paperChosen);
    connect(m_pdfx, &QCheckBox::toggled, this, &TPrintShopForm::showEnabled);

    auto *paper = named(new QGroupBox(u"Papier"_s), u"GBPaper"_s);
    auto *paperForm = new QFormLayout(paper);
    paperForm->addRow(buddyLabel(u"&Format:"_s, u"LPaper"_s, m_paper), m_paper);
    auto *size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(u"×"_s));
    size->addWidget(m_height);
    size->addStretch();
    paperForm->addRow(buddyLabel(u"B&reite × Höhe:"_s, u"LPaperSize"_s, m_width), size);
    // The orientation buttons get the paper box as parent and the range buttons the section box.
    // That keeps them two independent pairs, since radio buttons exclude each other within one
    // parent.
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    paperForm->addRow(named(new QLabel(u"Ausrichtung:"_s), u"LOrientation"_s), orientation);
    paperForm->addRow(buddyLabel(u"Rand für &Bindung oben:"_s, u"LBinding"_s, m_binding),
                      m_binding);

    auto *shop = named(new QGroupBox(u"Druckerei"_s), u"GBPrintShop"_s);
    auto *shopForm = new QFormLayout(shop);
    shopForm->addRow(buddyLabel(u"Beschnitt&zugabe:"_s, u"LBleed"_s, m_bleed), m_bleed);
    shopForm->addRow(QString(), m_cropMarks);
    shopForm->addRow(QString(), m_pdfx);
    auto *profile = new QHBoxLayout;
    profile->addWidget(m_profile, 1);
    auto *browse = named(new QToolButton, u"BtnProfile"_s);
    browse->setText(u"..."_s);
    connect(browse, &QToolButton::clicked, this, &TPrintShopForm::chooseProfile);
    profile->addWidget(browse);
    shopForm->addRow(buddyLabel(u"Farbprofil (&ICC):"_s, u"LProfile"_s, m_profile), profile);
    shopForm->addRow(buddyLabel(u"&Warnen bei Bildern unter:"_s, u"LMinimumDpi"_s, m_minimumDpi),
                     m_minimumDpi);

    auto *section = named(new QGroupBox(u"Bereich"_s), u"GBSection"_s);
    auto *sectionLayout = new QVBoxLayout(section);
    sectionLayout->addWidget(m_all);
    sectionLayout->addWidget(m_month);
    sectionLayout->addWidget(m_frontPage);

    auto *buttons = new QDialogButtonBox;
    QPushButton *save = named(buttons->addButton(u"&Speichern..."_s, QDialogButtonBox::AcceptRole),
                              u"BtnSaveShop"_s);
    named(buttons->addButton(u"&Abbrechen"_s, QDialogButtonBox::RejectRole), u"Button3"_s);
    save->setDefault(true);
    // Accepting closes the dialog and no more; the controls keep their values for the caller to
    // read.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paper);
    layout->addWidget(shop);
    layout->addWidget(section);
    layout->addWidget(m_showSheet);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TranslateForm(this, true);
}

// Puts the settings into the controls. The order counts: first the list of papers, then the entry
// and its size, and at the end the two calls that bring the dependent fields into line.
void TPrintShopForm::Prepare(const TPrintShopSettings &s, const QString &monthName)
{
    {
        // Made at each showing, so that "a size of its own" speaks the current language.
        const QSignalBlocker quiet(m_paper);
        m_paper->clear();
        for (const QPageSize::PageSizeId id : NamedPaperSizes())
            m_paper->addItem(QPageSize::name(id), int(id));
        // Page size numbers are not negative, so -1 cannot be mistaken for one of them. The entry
        // comes last, where the choice below relies on finding it.
        m_paper->addItem(Translate(u"OwnPaperSize"_s, u"Eigenes Format"_s), kOwnSize);
    }
    const std::optional<QPageSize> paper = ParsePaperSize(s.paper);
    // A paper text that cannot be read falls back to A4.
    const QPageSize shown = paper.value_or(QPageSize(QPageSize::A4));
    const int named = m_paper->findData(int(shown.id()));
    // A custom size, or a known one that is not in the list, is shown as the user's own size:
    // count() - 1 is the last entry. Its measures then go into the two boxes below.
    m_paper->setCurrentIndex(shown.id() != QPageSize::Custom && named >= 0 ? named
                                                                           : m_paper->count() - 1);
    const QSizeF mm = shown.size(QPageSize::Millimeter);
    m_width->setValue(mm.width());
    m_height->setValue(mm.height());
    (s.landscape ? m_landscape : m_portrait)->setChecked(true);
    m_bleed->setValue(s.bleed);
    m_cropMarks->setChecked(s.cropMarks);
    m_pdfx->setChecked(s.pdfx);
    m_profile->setText(s.cmykProfile);
    m_profile->setPlaceholderText(
        Translate(u"DefaultProfile"_s, u"Standard (Ghostscript, SWOP)"_s));
    m_binding->setValue(s.binding);
    // The range starts with the whole calendar at each showing; a choice of one month is not
    // carried over.
    m_all->setChecked(true);
    m_frontPage->setChecked(s.frontPage);
    m_showSheet->setChecked(s.showSheet);
    m_minimumDpi->setValue(s.minimumDpi);
    m_month->setText(
        Translate(u"SelMonthOnly"_s, u"Nur &markierten Monat (%s)"_s).replace(u"%s"_s, monthName));
    // Called directly because setCurrentIndex sends no signal when the entry is already current,
    // for example the first one after refilling. Width and height would then keep the enabled
    // state of the previous showing.
    paperChosen();
    // The same holds for the check box: toggled stays silent when the setting equals the state it
    // already had.
    showEnabled();
}

// The counterpart of Prepare. The profile is returned even while PDF/X is off and its field is
// disabled, so the choice is still there when PDF/X is switched on again.
TPrintShopSettings TPrintShopForm::Settings() const
{
    TPrintShopSettings s;
    const int id = m_paper->currentData().toInt();
    // An own size is written as text, such as 210.5x297mm. The C locale gives a decimal point in
    // any language, whereas the box itself may show a comma. A named paper is stored by its Qt
    // key, which does not depend on the language either.
    s.paper = id == kOwnSize ? QLocale::c().toString(m_width->value(), 'g', 6) + u'x' +
                                   QLocale::c().toString(m_height->value(), 'g', 6) + u"mm"_s
                             : QPageSize::key(QPageSize::PageSizeId(id));
    s.landscape = m_landscape->isChecked();
    s.bleed = m_bleed->value();
    s.cropMarks = m_cropMarks->isChecked();
    s.pdfx = m_pdfx->isChecked();
    s.cmykProfile = m_profile->text().trimmed();
    s.binding = m_binding->value();
    s.frontPage = m_frontPage->isChecked();
    s.showSheet = m_showSheet->isChecked();
    s.minimumDpi = m_minimumDpi->value();
    return s;
}

bool TPrintShopForm::MonthOnly() const
{
    return m_month->isChecked();
}

// Only an own size can be typed in; for a named paper the boxes are locked and show its measures.
// Changing from A4 to the own size leaves 210 by 297 in place as a starting point, while changing
// back overwrites what was typed.
void TPrintShopForm::paperChosen()
{
    const int id = m_paper->currentData().toInt();
    const bool own = id == kOwnSize;
    m_width->setEnabled(own);
    m_height->setEnabled(own);
    if (!own) {
        const QSizeF mm = QPageSize(QPageSize::PageSizeId(id)).size(QPageSize::Millimeter);
        m_width->setValue(mm.width());
        m_height->setValue(mm.height());
    }
}

void TPrintShopForm::showEnabled()
{
    m_profile->setEnabled(m_pdfx->isChecked());
}

void TPrintShopForm::chooseProfile()
{
    const QString current = m_profile->text().trimmed();
    // The file dialog starts in the folder of the current profile: for /icc/coated.icc that is
    // /icc. With no profile entered, an empty folder is passed.
    const QString file = m_dialogs.OpenFileName(
        this, Translate(u"ChooseProfile"_s, u"Farbprofil wählen"_s),
        current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
        QtFileFilter(Translate(u"IccFilter"_s, u"ICC-Farbprofile|*.icc;*.icm"_s)));
    // An empty name means that nothing was chosen, and the profile entered before stays.
    if (!file.isEmpty())
        m_profile->setText(file);
}
