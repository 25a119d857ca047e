#include "app/pages/designpage.h"

#include "app/pages/datapage.h"
#include "calendar/calendarsetup.h"
#include "common/regionalformat.h"
#include "dialogs/artwork.h"
#include "dialogs/fontdlg.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "thumbs/thumb.h"
#include "widgets/monthdisplay.h"
#include "widgets/named.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QToolButton *toolButton(const QString &name, const QString &text, const QString &hint)
{
    auto *button = named(new QToolButton, name);
    button->setText(text);
    button->setToolTip(hint);
    button->setMinimumSize(26, 24);
    return button;
}

// Margins are shown in the general number format with up to five significant digits.
QString marginText(double value)
{
    return RegionalFormat::startupLocale().toString(value, 'g', 5);
}

// Margins that leave the page no room: negative, or opposite margins filling it.
bool marginsLeaveRoom(const TAlbum &album)
{
    for (const double margin :
         {album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom}) {
        if (!std::isfinite(margin) || margin < 0)
            return false;
    }
    return album.BorderTop + album.BorderBottom < 100 && album.BorderLeft + album.BorderRight < 100;
}

} // namespace

TDesignPage::TDesignPage(const TPageContext &context, const TDataPage *period, QWidget *parent)
    : QWidget(parent), m_context(context), m_period(period),
      m_title(named(new QLineEdit, u"ETitle"_s)),
      m_elements(named(new QListWidget, u"CLBElements"_s)),
      m_moveUp(toolButton(u"BtnMoveUp"_s, QString(), u"Nach oben"_s)),
      m_moveDown(toolButton(u"BtnMoveDown"_s, QString(), u"Nach unten"_s)),
      m_resetSizes(toolButton(u"BtnResetSizes"_s, u"Z"_s, u"Elementgrößen zurücksetzen..."_s)),
      m_font(toolButton(u"BtnFont"_s, u"F"_s, u"Schriftart..."_s)),
      m_fitImage(named(new QCheckBox(u"Bildbereich optimal ausnutzen"_s), u"ChkFitImage"_s)),
      m_calStyle(named(new QComboBox, u"CBCalStyle"_s)), m_top(named(new QLineEdit, u"ETop"_s)),
      m_left(named(new QLineEdit, u"ELeft"_s)), m_right(named(new QLineEdit, u"ERight"_s)),
      m_bottom(named(new QLineEdit, u"EBottom"_s)),
      m_frameTypeImages(named(new QComboBox, u"CBFrameTypeImages"_s)),
      m_frameType(named(new QComboBox, u"CBFrameType"_s)),
      m_prevMonth(named(new QPushButton(u"<<"_s), u"BtnPrevMonth"_s)),
      m_nextMonth(named(new QPushButton(u">>"_s), u"BtnNextMonth"_s)), m_preview(new TMonthDisplay)
{
    setObjectName(u"TabDesign"_s);
    m_preview->setObjectName(u"MonthDisplay"_s);
    m_preview->SetPrinter(context.printer);
    m_preview->Page().SamplePicture = Artwork::SamplePhoto();

    auto *titleBox = named(new QGroupBox(u"Kalendertitel"_s), u"GBTitle"_s);
    (new QVBoxLayout(titleBox))->addWidget(m_title);

    auto *elementsBox = named(new QGroupBox(u"Elemente"_s), u"GBElements"_s);
    m_moveUp->setArrowType(Qt::UpArrow);
    m_moveDown->setArrowType(Qt::DownArrow);
    QFont bold = m_font->font();
    bold.setBold(true);
    m_font->setFont(bold);
    auto *elementButtons = new QVBoxLayout;
    for (QToolButton *button : {m_moveUp, m_moveDown, m_resetSizes, m_font})
        elementButtons->addWidget(button);
    elementButtons->addStretch(1);
    auto *elementsLayout = new QHBoxLayout(elementsBox);
    elementsLayout->addWidget(m_elements, 1);
    elementsLayout->addLayout(elementButtons);

    m_calStyle->addItems({u"Klassisch"_s, u"Box"_s, u"Zeile"_s});
    auto *styleRow = new QHBoxLayout;
    styleRow->addWidget(named(new QLabel(u"Kalenderstil:"_s), u"LCalStyle"_s));
    styleRow->addWidget(m_calStyle, 1);

    auto *bordersBox = named(new QGroupBox(u"Abstand zum Seitenrand"_s), u"GBBorders"_s);
    auto *borders = new QGridLayout(bordersBox);
    const std::array<std::tuple<QLineEdit *, QString, double TAlbum::*>, 4> margins = {
        {{m_top, u"Oben"_s, &TAlbum::BorderTop},
         {m_left, u"Links"_s, &TAlbum::BorderLeft},
         {m_right, u"Rechts"_s, &TAlbum::BorderRight},
         {m_bottom, u"Unten"_s, &TAlbum::BorderBottom}}};
    for (int i = 0; i < 4; ++i) {
        const auto &[edit, hint, field] = margins[i];
        edit->setToolTip(hint);
        edit->setMaximumWidth(60);
        borders->addWidget(named(new QLabel(hint + u':'), edit->objectName() + u"Label"_s), i / 2,
                           (i % 2) * 3);
        borders->addWidget(edit, i / 2, (i % 2) * 3 + 1);
        borders->addWidget(new QLabel(u"%"_s), i / 2, (i % 2) * 3 + 2);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, field] { marginExit(edit, field); });
    }

    m_frameTypeImages->addItem(u"Ohne Bildeffekte"_s);
    m_frameType->addItems({u"Kein Gesamtrahmen"_s, u"Einfache Linie"_s, u"Doppelte Linie"_s});
    auto *frameBox = named(new QGroupBox(u"Zusätzlich"_s), u"GBFrame"_s);
    auto *frameLayout = new QVBoxLayout(frameBox);
    frameLayout->addWidget(m_frameTypeImages);
    frameLayout->addWidget(m_frameType);

    auto *monthButtons = new QHBoxLayout;
    m_prevMonth->setProperty("tag", 1);
    m_nextMonth->setProperty("tag", 1);
    monthButtons->addWidget(m_prevMonth);
    monthButtons->addStretch(1);
    monthButtons->addWidget(m_nextMonth);

    auto *panel = named(new QWidget, u"Panel1"_s);
    panel->setFixedWidth(260);
    auto *left = new QVBoxLayout(panel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(titleBox);
    left->addWidget(elementsBox, 1);
    left->addWidget(m_fitImage);
    left->addLayout(styleRow);
    left->addWidget(bordersBox);
    left->addWidget(frameBox);
    left->addLayout(monthButtons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_preview, 1);

    connect(m_title, &QLineEdit::textEdited, this, &TDesignPage::ETitleChange);
    connect(m_title, &QLineEdit::editingFinished, this, &TDesignPage::UpdatePreview);
    connect(m_elements, &QListWidget::currentRowChanged, this, &TDesignPage::CLBElementsClick);
    connect(m_elements, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { CLBElementsClickCheck(m_elements->row(item)); });
    connect(m_moveUp, &QToolButton::clicked, this, &TDesignPage::BtnMoveUpClick);
    connect(m_moveDown, &QToolButton::clicked, this, &TDesignPage::BtnMoveDownClick);
    connect(m_resetSizes, &QToolButton::clicked, this, &TDesignPage::BtnResetSizesClick);
    connect(m_font, &QToolButton::clicked, this, &TDesignPage::BtnFontClick);
    connect(m_prevMonth, &QPushButton::clicked, this, &TDesignPage::BtnPrevMonthClick);
    connect(m_nextMonth, &QPushButton::clicked, this, &TDesignPage::BtnNextMonthClick);
    connect(m_preview, &TMonthDisplay::SpaceChanged, this, &TDesignPage::SpaceChanged);
    connect(m_preview, &TMonthDisplay::ElementSelected, this, &TDesignPage::ElementSelected);

    // The switches and lists: each sets its project field and shows the result.
    const auto bindChoice = [this](auto *control, auto signal, auto apply) {
        connect(control, signal, this, [this, apply](auto value) {
            if (!m_album)
                return;
            apply(*m_album, value);
            setModified();
            UpdatePreview();
        });
    };
    bindChoice(m_fitImage, &QCheckBox::toggled,
               [](TAlbum &album, bool on) { album.FitImages = on; });
    bindChoice(m_calStyle, &QComboBox::activated,
               [](TAlbum &album, int index) { album.Style = index; });
    bindChoice(m_frameType, &QComboBox::activated,
               [](TAlbum &album, int index) { album.FrameType = index; });
    bindChoice(m_frameTypeImages, &QComboBox::activated, [this](TAlbum &album, int) {
        album.FrameNameImages = m_frameTypeImages->currentText();
    });
    updateFontButton();
}

void TDesignPage::FillEffects(const QString &framesDir)
{
    while (m_frameTypeImages->count() > 1)
        m_frameTypeImages->removeItem(1);
    QStringList files;
    ListFolderFiles(framesDir, files);
    for (const QString &file : std::as_const(files)) {
        const qsizetype dot = file.lastIndexOf(u'.');
        m_frameTypeImages->addItem(dot < 0 ? file : file.left(dot));
    }
}

void TDesignPage::ShowProject(TAlbum *album)
{
    m_album = album;
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_title),    QSignalBlocker(m_elements),  QSignalBlocker(m_fitImage),
        QSignalBlocker(m_calStyle), QSignalBlocker(m_frameType), QSignalBlocker(m_frameTypeImages)};
    fillElementList();
    m_preview->Page().ActiveArea = teNone;
    if (!album) {
        m_title->clear();
        updateFontButton();
        return;
    }
    m_title->setText(album->Name);
    m_fitImage->setChecked(album->FitImages);
    m_calStyle->setCurrentIndex(
        album->Style >= 0 && album->Style < m_calStyle->count() ? album->Style : 0);
    m_frameType->setCurrentIndex(
        album->FrameType >= 0 && album->FrameType < m_frameType->count() ? album->FrameType : 0);
    const int effect = m_frameTypeImages->findText(album->FrameNameImages);
    m_frameTypeImages->setCurrentIndex(effect >= 0 ? effect : 0);
    m_top->setText(marginText(album->BorderTop));
    m_left->setText(marginText(album->BorderLeft));
    m_right->setText(marginText(album->BorderRight));
    m_bottom->setText(marginText(album->BorderBottom));
    updateFontButton();
}

void TDesignPage::fillElementList()
{
    const QSignalBlocker blocker(m_elements);
    m_elements->clear();
    if (!m_album)
        return;
    for (const TCalElement &element : m_album->Elements) {
        auto *item = new QListWidgetItem(element.Name, m_elements);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(element.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TDesignPage::setModified()
{
    m_album->Modified = true;
    emit modified();
}

// --- title and elements ----------------------------------------------------------------

void TDesignPage::ETitleChange(const QString &text)
{
    if (!m_album || text == m_album->Name)
        return;
    m_album->Name = text;
    setModified();
}

void TDesignPage::updateFontButton()
{
    const int row = m_elements->currentRow();
    const bool fontable = m_album && row >= 0 && row < ElementCount &&
                          m_album->Elements[row].Checked &&
                          m_album->Elements[row].ElType != teImage;
    m_font->setEnabled(fontable);
}

void TDesignPage::CLBElementsClick()
{
    updateFontButton();
    const int row = m_elements->currentRow();
    m_preview->Page().ActiveArea =
        m_album && row >= 0 && row < ElementCount ? m_album->Elements[row].ElType : teNone;
    UpdatePreview();
}

void TDesignPage::CLBElementsClickCheck(int row)
{
    if (!m_album || row < 0 || row >= ElementCount)
        return;
    // A click on a tick box also selects its entry.
    if (m_elements->currentRow() != row) {
        const QSignalBlocker blocker(m_elements);
        m_elements->setCurrentRow(row);
    }
    m_album->Elements[row].Checked = m_elements->item(row)->checkState() == Qt::Checked;
    setModified();
    CLBElementsClick();
}

void TDesignPage::moveElement(int from, int to)
{
    if (!m_album || from < 0 || from >= ElementCount || to < 0 || to >= ElementCount)
        return;
    std::swap(m_album->Elements[from], m_album->Elements[to]);
    {
        const QSignalBlocker blocker(m_elements);
        QListWidgetItem *item = m_elements->takeItem(from);
        m_elements->insertItem(to, item);
        m_elements->setCurrentRow(to);
    }
    setModified();
    UpdatePreview();
}

void TDesignPage::BtnMoveUpClick()
{
    const int row = m_elements->currentRow();
    if (row > 0)
        moveElement(row, row - 1);
}

void TDesignPage::BtnMoveDownClick()
{
    const int row = m_elements->currentRow();
    if (row >= 0 && row < ElementCount - 1)
        moveElement(row, row + 1);
}

void TDesignPage::BtnResetSizesClick()
{
    if (!m_album)
        return;
    const QString question =
        Translate(u"ResetSizesQ"_s, u"Mit dieser Funktion werden die relativen Größen\nder "
                                    u"einzelnen Kalenderelemente wieder auf ihren\n"
                                    u"Anfangswert eingestellt.\nSoll die Funktion jetzt "
                                    u"ausgeführt werden?"_s);
    if (m_context.dialogs->Ask(
            this, QMessageBox::Question, Translate(u"ResetSizesQCapt"_s, u"Zurücksetzen"_s),
            question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    m_album->ResetElementSizes();
    setModified();
    UpdatePreview();
}

void TDesignPage::BtnFontClick()
{
    const int row = m_elements->currentRow();
    if (!m_album || row < 0 || row >= ElementCount)
        return;
    if (!m_context.fontDialog->EditFont(m_album->Elements[row].Font, *m_context.dialogs))
        return;
    setModified();
    UpdatePreview();
}

// --- the preview's events --------------------------------------------------------------

void TDesignPage::SpaceChanged(int index, int newSpace)
{
    if (!m_album || index < 0 || index >= ElementCount ||
        m_album->Elements[index].Space == newSpace)
        return;
    m_album->Elements[index].Space = newSpace;
    setModified();
}

void TDesignPage::ElementSelected(int index)
{
    const QSignalBlocker blocker(m_elements);
    m_elements->setCurrentRow(index);
    updateFontButton();
}

// --- margins ---------------------------------------------------------------------------

void TDesignPage::marginExit(QLineEdit *edit, double TAlbum::*margin)
{
    if (!m_album)
        return;
    double value = 0;
    const QString text = edit->text();
    if (!RegionalFormat::parseDecimal(text, RegionalFormat::startupLocale(), &value) ||
        !std::isfinite(value)) {
        m_context.dialogs->Tell(
            this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
            Translate(u"InvalidNumber"_s, u"'%s' ist kein gültiger Gleitkommawert"_s)
                .replace(u"%s"_s, text));
        return;
    }
    if (value == m_album->*margin) {
        UpdatePreview();
        return;
    }
    const double previous = m_album->*margin;
    m_album->*margin = value;
    if (!marginsLeaveRoom(*m_album)) {
        m_album->*margin = previous;
        m_context.dialogs->Tell(
            this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
            Translate(u"MarginsNoRoom"_s, u"Die Ränder lassen keinen Platz für die Seite."_s));
        return;
    }
    setModified();
    UpdatePreview();
}

// --- months and the preview ------------------------------------------------------------

void TDesignPage::BtnPrevMonthClick()
{
    TThumbListView *motives = m_context.motives;
    if (motives->ItemIndex() > 0)
        motives->Select(motives->ItemIndex() - 1);
    UpdatePreview();
}

void TDesignPage::BtnNextMonthClick()
{
    TThumbListView *motives = m_context.motives;
    if (motives->Count() == 0)
        return;
    if (motives->ItemIndex() + 1 < motives->Count())
        motives->Select(motives->ItemIndex() + 1);
    UpdatePreview();
}

void TDesignPage::UpdatePreview()
{
    if (!isVisible() || !m_album)
        return;
    TMonthPage &page = m_preview->Page();
    page.MonthImage.Locale = RegionalFormat::startupLocale();
    page.Notice = m_album->AdText;
    const QDate start = m_period->StartDate();
    const TPeriodEnd end = m_period->PeriodEnd();
    TThumbListView *motives = m_context.motives;
    if (motives->Count() == 0) {
        // The sample page: the picture drawn from memory and texts that say what goes where.
        const TMotive sample{
            QString(),
            Translate(u"ImageTitle"_s, u"Bildtitel"_s),
            {Translate(u"ImageDescr"_s, u"Die ausführliche Bildbeschreibung erscheint hier "
                                        u"und kann mehrzeilig sein."_s)}};
        SetupMonthDisplay(page, *m_album, sample, 0, start, end);
    } else {
        if (motives->ItemIndex() < 0)
            motives->Select(0);
        const int index = std::max(0, motives->ItemIndex());
        const TThumb *thumb = motives->Thumbs(index);
        const TMotive motive{m_album->Images.value(index), thumb ? thumb->Title : QString(),
                             thumb ? thumb->Description.value_or(QStringList()) : QStringList()};
        SetupMonthDisplay(page, *m_album, motive, index, start.addMonths(index), end);
    }
    m_preview->update();
}
