/*
 * Builds the design page and ties its controls to the calendar document in both directions. User
 * input goes through handlers or direct connections to the document's setters; the document
 * answers with its changed signal, and documentChanged then refills the controls and redraws the
 * preview. Refilling runs with the signals of lists and switches blocked, because otherwise
 * showing a value would write it back. The selected list row and the preview's ActiveArea describe
 * the same element and have to be set together. UpdatePreview does nothing on a hidden page, so
 * showEvent catches up on what was missed.
 */
#include "app/pages/designpage.h"

#include "common/regionalformat.h"
#include "dialogs/fontdlg.h"
#include "document/calendardocument.h"
#include "document/pagepreparation.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "widgets/artwork.h"
#include "widgets/monthdisplay.h"
#include "widgets/named.h"
#include "widgets/userdialogs.h"

#include <QCheckBox>
#include <QCollator>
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
    // marginExit parses the fields with this same locale, so a text shown here can be read back:
    // 12.5 appears as 12,5 under a German locale and is accepted in that form. A stored 3.14159
    // shows as 3.1416, so the text can differ slightly from the stored value.
    return RegionalFormat::startupLocale().toString(value, 'g', 5);
}

} // namespace

// The controls are created without a parent and get one when the layouts holding them are set on
// their widgets; from then on Qt deletes them with the page. The signals are connected once the
// widgets are filled, and the first showValues comes last.
TDesignPage::TDesignPage(const TPageContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_document(context.document),
      m_title(named(new QLineEdit, u"ETitle"_s)),
      m_elements(named(new QListWidget, u"CLBElements"_s)),
      m_moveUp(toolButton(u"BtnMoveUp"_s, QString(), u"Nach oben"_s)),
      m_moveDown(toolButton(u"BtnMoveDown"_s, QString(), u"Nach unten"_s)),
      m_resetSizes(toolButton(u"BtnResetSizes"_s, u"Z"_s, u"Elementgrößen zurücksetzen..."_s)),
      m_font(toolButton(u"BtnFont"_s, u"F"_s, u"Schriftart..."_s)),
      m_fitImage(named(new QCheckBox(u"Bildbereich optimal &ausnutzen"_s), u"ChkFitImage"_s)),
      m_fillImage(named(new QCheckBox(u"Bild &füllt den Bereich randlos"_s), u"ChkFillImage"_s)),
      m_calStyle(named(new QComboBox, u"CBCalStyle"_s)),
      m_weekNumbers(named(new QCheckBox(u"Kalender&wochen anzeigen"_s), u"ChkWeekNumbers"_s)),
      m_moonPhases(named(new QCheckBox(u"&Mondphasen anzeigen"_s), u"ChkMoonPhases"_s)),
      m_top(named(new QLineEdit, u"ETop"_s)), m_left(named(new QLineEdit, u"ELeft"_s)),
      m_right(named(new QLineEdit, u"ERight"_s)), m_bottom(named(new QLineEdit, u"EBottom"_s)),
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
    // The same four buttons keep this order from top to bottom in the column beside the list.
    for (QToolButton *button : {m_moveUp, m_moveDown, m_resetSizes, m_font})
        elementButtons->addWidget(button);
    elementButtons->addStretch(1);
    auto *elementsLayout = new QHBoxLayout(elementsBox);
    elementsLayout->addWidget(m_elements, 1);
    elementsLayout->addLayout(elementButtons);

    m_calStyle->addItems({u"Klassisch"_s, u"Box"_s, u"Zeile"_s});
    auto *styleRow = new QHBoxLayout;
    styleRow->addWidget(buddyLabel(u"Kalenders&til:"_s, u"LCalStyle"_s, m_calStyle));
    styleRow->addWidget(m_calStyle, 1);

    auto *bordersBox = named(new QGroupBox(u"Abstand zum Seitenrand"_s), u"GBBorders"_s);
    auto *borders = new QGridLayout(bordersBox);
    const QString hints[4] = {u"Oben"_s, u"Links"_s, u"Rechts"_s, u"Unten"_s};
    const QString labels[4] = {u"&Oben:"_s, u"&Links:"_s, u"&Rechts:"_s, u"&Unten:"_s};
    for (int i = 0; i < 4; ++i) {
        // The hints and labels are matched to marginFields by index alone, so the three must keep
        // the order top, left, right, bottom. Each margin takes three grid columns for label,
        // field and percent sign, two margins to a row: i = 3 lands in row 1, columns 3 to 5.
        const auto [edit, side] = marginFields()[i];
        const QString &hint = hints[i];
        edit->setToolTip(hint);
        edit->setMaximumWidth(60);
        borders->addWidget(buddyLabel(labels[i], edit->objectName() + u"Label"_s, edit), i / 2,
                           (i % 2) * 3);
        borders->addWidget(edit, i / 2, (i % 2) * 3 + 1);
        borders->addWidget(new QLabel(u"%"_s), i / 2, (i % 2) * 3 + 2);
        // Structured bindings cannot be captured directly in C++17, hence the copies made in the
        // capture list. editingFinished comes on Enter or when the field loses focus, so a
        // half-typed number is not judged.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit = edit, side = side] { marginExit(edit, side); });
    }

    // Each entry keeps the name the project file stores; its text is for the user.
    m_frameTypeImages->addItem(u"Ohne Bildeffekte"_s, u"Ohne Bildeffekte"_s);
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
    left->addWidget(m_fillImage);
    left->addLayout(styleRow);
    left->addWidget(m_weekNumbers);
    left->addWidget(m_moonPhases);
    left->addWidget(bordersBox);
    left->addWidget(frameBox);
    left->addLayout(monthButtons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_preview, 1);

    // textEdited reports typing only, not setText, so showing a title does not count as an edit.
    connect(m_title, &QLineEdit::textEdited, this, &TDesignPage::ETitleChange);
    connect(m_elements, &QListWidget::currentRowChanged, this, &TDesignPage::CLBElementsClick);
    // itemChanged also comes for changes made by the program; fillElementList blocks it so that
    // only the user's ticks arrive here.
    connect(m_elements, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { CLBElementsClickCheck(m_elements->row(item)); });
    connect(m_moveUp, &QToolButton::clicked, this, &TDesignPage::BtnMoveUpClick);
    connect(m_moveDown, &QToolButton::clicked, this, &TDesignPage::BtnMoveDownClick);
    connect(m_resetSizes, &QToolButton::clicked, this, &TDesignPage::BtnResetSizesClick);
    connect(m_font, &QToolButton::clicked, this, &TDesignPage::BtnFontClick);
    connect(m_prevMonth, &QPushButton::clicked, this, &TDesignPage::BtnPrevMonthClick);
    connect(m_nextMonth, &QPushButton::clicked, this, &TDesignPage::BtnNextMonthClick);
    connect(m_preview, &TMonthDisplay::SpacesMoved, this, &TDesignPage::SpacesMoved);
    connect(m_preview, &TMonthDisplay::ElementSelected, this, &TDesignPage::ElementSelected);

    // The switches and lists: each sets its project value through the document.
    connect(m_fitImage, &QCheckBox::toggled, m_document, &TCalendarDocument::setFitImages);
    // toggled is emitted for setChecked from code as well, which is why showValues blocks the
    // check boxes. The combo boxes use activated, which only a choice by the user triggers.
    connect(m_fillImage, &QCheckBox::toggled, m_document, &TCalendarDocument::setFillImages);
    connect(m_calStyle, &QComboBox::activated, m_document, &TCalendarDocument::setCalendarStyle);
    connect(m_weekNumbers, &QCheckBox::toggled, m_document, &TCalendarDocument::setWeekNumbers);
    connect(m_moonPhases, &QCheckBox::toggled, m_document, &TCalendarDocument::setMoonPhases);
    connect(m_frameType, &QComboBox::activated, m_document, &TCalendarDocument::setFrameType);
    connect(m_frameTypeImages, &QComboBox::activated, this,
            [this] { m_document->setPictureEffect(m_frameTypeImages->currentData().toString()); });

    connect(m_document, &TCalendarDocument::changed, this, &TDesignPage::documentChanged);
    connect(m_document, &TCalendarDocument::currentMotiveChanged, this,
            &TDesignPage::UpdatePreview);
    // Lets the document collect a margin that is still being typed before it goes on.
    connect(m_document, &TCalendarDocument::pendingEditsRequested, this, &TDesignPage::commitEdits);
    // Calendar files are read in the background: their events show once they are ready.
    m_context.environment.calendarFileWait = TCalendarFileWait::No;
    connect(m_context.environment.sources->calendarFiles().notifier(),
            &TCalendarFileNotifier::datesReady, this, &TDesignPage::UpdatePreview);
    showValues();
}

// Can be called again, for instance for another folder: the old masks are dropped and the list is
// built anew. The item data holds the mask's file name without its extension, which is what the
// project stores, so a change of language alters the shown text but not the saved value.
void TDesignPage::FillEffects(const QString &framesDir)
{
    // Entry 0, the choice without an effect, stays; removing index 1 repeatedly empties the rest.
    while (m_frameTypeImages->count() > 1)
        m_frameTypeImages->removeItem(1);
    QStringList files;
    ListFolderFiles(framesDir, files);
    QList<std::pair<QString, QString>> effects; // shown name, mask name
    for (const QString &file : std::as_const(files)) {
        // Only the last dot separates the extension: "Soft Edge.v2.png" gives the name "Soft
        // Edge.v2", and a file without a dot keeps its whole name.
        const qsizetype dot = file.lastIndexOf(u'.');
        const QString name = dot < 0 ? file : file.left(dot);
        // The shipped masks have English names; masks of the user's own show as they are.
        const QString key = u"Effect"_s + QString(name).remove(u' ');
        // The key is the name without spaces behind "Effect", so "Soft Edge" is looked up as
        // "EffectSoftEdge". The name itself is passed as the text to fall back on.
        effects.append({Translate(key, name), name});
    }
    // In the alphabet of the program's language, not in the folder's order.
    QCollator collator(LanguageLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(effects.begin(), effects.end(), [&collator](const auto &a, const auto &b) {
        return collator.compare(a.first, b.first) < 0;
    });
    for (const auto &[shown, name] : std::as_const(effects))
        m_frameTypeImages->addItem(shown, name);
    // Removing entries may have moved the current index, so the project's effect is selected
    // again. The removal does not emit activated, so the document has not noticed anything.
    showValues();
}

// --- showing the document --------------------------------------------------------------

void TDesignPage::documentChanged(TDocAspect aspect)
{
    // The listed aspects concern values that the controls show. Others, such as a change that
    // touches only the page's picture, need just the redraw that follows the switch for all of
    // them.
    switch (aspect) {
    case TDocAspect::Project:
        // Another project has its own elements, so a mark left from the previous one must go
        // before the page is drawn.
        m_preview->Page().ActiveArea = teNone;
        showValues();
        break;
    case TDocAspect::Title:
    case TDocAspect::Elements:
    case TDocAspect::Layout:
    case TDocAspect::Holidays:
        showValues();
        break;
    default:
        break;
    }
    UpdatePreview();
}

// Copies the document's values into the controls without causing new edits. The margin fields need
// no blocker: setText does not emit editingFinished, the one signal of theirs in use.
void TDesignPage::showValues()
{
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_title),           QSignalBlocker(m_elements),
        QSignalBlocker(m_fitImage),        QSignalBlocker(m_fillImage),
        QSignalBlocker(m_calStyle),        QSignalBlocker(m_frameType),
        QSignalBlocker(m_frameTypeImages), QSignalBlocker(m_weekNumbers),
        QSignalBlocker(m_moonPhases)};
    fillElementList();
    if (!m_document->isOpen()) {
        m_title->clear();
        updateFontButton();
        return;
    }
    const TAlbum &album = m_document->album();
    // setText would move the cursor to the end. Typing in the middle of the title comes back here
    // through the document's change, so an equal text is left alone.
    if (m_title->text() != album.Name)
        m_title->setText(album.Name);
    m_fitImage->setChecked(album.FitImages);
    m_fillImage->setChecked(album.FillImages);
    m_weekNumbers->setChecked(album.WeekNumbers);
    m_moonPhases->setChecked(album.MoonPhases);
    // A style outside the list shows as the first entry; with three entries, 7 becomes index 0.
    // The frame type below is treated alike. Only the display falls back, the album keeps its
    // number.
    m_calStyle->setCurrentIndex(album.Style >= 0 && album.Style < m_calStyle->count() ? album.Style
                                                                                      : 0);
    m_frameType->setCurrentIndex(
        album.FrameType >= 0 && album.FrameType < m_frameType->count() ? album.FrameType : 0);
    // findData gives -1 when the mask is not in the list, either because FillEffects has not run
    // yet or because the file is absent. Entry 0 is shown then, and the project still holds the
    // name it had.
    const int effect = m_frameTypeImages->findData(album.FrameNameImages);
    m_frameTypeImages->setCurrentIndex(effect >= 0 ? effect : 0);
    for (const auto &[edit, side] : marginFields())
        edit->setText(marginText(marginValue(album, side)));
    updateFontButton();
}

// The one place that pairs fields with sides. The constructor depends on the order of the entries,
// while the other users only loop over the pairs.
std::array<std::pair<QLineEdit *, TMarginSide>, 4> TDesignPage::marginFields() const
{
    return {{{m_top, TMarginSide::Top},
             {m_left, TMarginSide::Left},
             {m_right, TMarginSide::Right},
             {m_bottom, TMarginSide::Bottom}}};
}

double TDesignPage::marginValue(const TAlbum &album, TMarginSide side)
{
    switch (side) {
    case TMarginSide::Top:
        return album.BorderTop;
    case TMarginSide::Left:
        return album.BorderLeft;
    case TMarginSide::Right:
        return album.BorderRight;
    case TMarginSide::Bottom:
        return album.BorderBottom;
    }
    // Reached only by a value that is none of the four enumerators.
    return 0;
}

void TDesignPage::fillElementList()
{
    // Called from showValues the list is already blocked. A QSignalBlocker restores the state it
    // found, so the signals stay off after this one ends.
    const QSignalBlocker blocker(m_elements);
    if (!m_document->isOpen()) {
        m_elements->clear();
        return;
    }
    // The entries are kept and set anew, so that the list keeps its place and selection.
    const TElements &elements = m_document->album().Elements;
    // Runs only while the list is too short, in practice the first time after a project opens. An
    // item constructed with the list as its parent appends itself.
    while (m_elements->count() < ElementCount) {
        auto *item = new QListWidgetItem(m_elements);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    for (int i = 0; i < ElementCount; ++i) {
        QListWidgetItem *item = m_elements->item(i);
        const QString name = ShownElementName(elements[i]);
        if (item->text() != name)
            item->setText(name);
        const Qt::CheckState state = elements[i].Checked ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
    }
}

// A margin typed and not yet confirmed is taken (or refused) before the document is used.
void TDesignPage::commitEdits()
{
    if (!m_document->isOpen())
        return;
    for (const auto &[edit, side] : marginFields()) {
        // Only a field whose text differs from the shown form of its stored margin is passed on.
        // Comparing texts rather than numbers matters: a stored 3.14159 shown as 3.1416 counts as
        // unchanged and is not rounded here.
        if (edit->text() != marginText(marginValue(m_document->album(), side)))
            marginExit(edit, side);
    }
}

// --- title and elements ----------------------------------------------------------------

void TDesignPage::ETitleChange(const QString &text)
{
    m_document->setTitle(text);
}

void TDesignPage::updateFontButton()
{
    const int row = m_elements->currentRow();
    const TAlbum &album = m_document->album();
    // The button works for a ticked element other than teImage, so both a new selection and a new
    // tick have to lead here.
    const bool fontable = m_document->isOpen() && row >= 0 && row < ElementCount &&
                          album.Elements[row].Checked && album.Elements[row].ElType != teImage;
    m_font->setEnabled(fontable);
}

void TDesignPage::CLBElementsClick()
{
    showSelectedElement();
}

// The selected element is marked in the preview, and the font button follows it.
void TDesignPage::showSelectedElement()
{
    updateFontButton();
    const int row = m_elements->currentRow();
    // The mark is the element's type rather than its row, so it stays on the element when the
    // order changes. It must be set before the redraw.
    m_preview->Page().ActiveArea = m_document->isOpen() && row >= 0 && row < ElementCount
                                       ? m_document->album().Elements[row].ElType
                                       : teNone;
    UpdatePreview();
}

void TDesignPage::CLBElementsClickCheck(int row)
{
    if (!m_document->isOpen() || row < 0 || row >= ElementCount)
        return;
    // A click on a tick box also selects its entry; the document's change redraws the
    // preview with it marked.
    if (m_elements->currentRow() != row) {
        const QSignalBlocker blocker(m_elements);
        m_elements->setCurrentRow(row);
    }
    m_preview->Page().ActiveArea = m_document->album().Elements[row].ElType;
    // The handlers of the change may refill the list, so the tick is read as the argument before
    // the document is told.
    m_document->setElementChecked(row, m_elements->item(row)->checkState() == Qt::Checked);
    updateFontButton();
}

void TDesignPage::moveElement(int from, int to)
{
    if (!m_document->isOpen() || from < 0 || from >= ElementCount || to < 0 || to >= ElementCount)
        return;
    {
        // The selection goes along with the element.
        const QSignalBlocker blocker(m_elements);
        // With signals on, the new row would call CLBElementsClick while the document still has
        // the old order. Moving row 3 to row 2 would then mark the element about to be pushed
        // down. The active area needs no change, since it names the moved element's type.
        m_elements->setCurrentRow(to);
    }
    m_document->moveElement(from, to);
}

void TDesignPage::BtnMoveUpClick()
{
    moveSelectedElementUp();
}

void TDesignPage::BtnMoveDownClick()
{
    moveSelectedElementDown();
}

// Row 0 has nowhere to go, and -1, no selection, fails the same test.
void TDesignPage::moveSelectedElementUp()
{
    const int row = m_elements->currentRow();
    if (row > 0)
        moveElement(row, row - 1);
}

// Here -1 needs its own test, because it would pass the comparison with the last row and ask for a
// move from -1 to 0.
void TDesignPage::moveSelectedElementDown()
{
    const int row = m_elements->currentRow();
    if (row >= 0 && row < ElementCount - 1)
        moveElement(row, row + 1);
}

void TDesignPage::BtnResetSizesClick()
{
    if (!m_document->isOpen())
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
    // Reached only after a Yes; closing the question in any other way leaves the sizes as they
    // are.
    m_document->resetElementSizes();
}

void TDesignPage::BtnFontClick()
{
    const int row = m_elements->currentRow();
    if (!m_document->isOpen() || row < 0 || row >= ElementCount)
        return;
    // The dialog edits a copy: the document takes the result as one undoable step.
    const TFontRef &stored = m_document->album().Elements[row].Font;
    TFontRef font = stored ? std::make_shared<TFont>(*stored) : nullptr;
    // An element without a stored font starts the dialog with a null pointer. Accepting the dialog
    // is therefore not enough; there must also be a font to hand over.
    if (m_context.fontDialog()->EditFont(font, *m_context.dialogs) && font)
        m_document->setElementFont(row, *font);
}

// --- the preview's events --------------------------------------------------------------

void TDesignPage::SpacesMoved(int from, int fromSpace, int to, int toSpace)
{
    // Both neighbours of a dragged border go in one call, so the two heights change together.
    m_document->setElementSpaces(from, fromSpace, to, toSpace);
}

void TDesignPage::ElementSelected(int index)
{
    // The click came from the preview, so the list only follows. Its signal is held back, and the
    // font button, normally updated by that signal's handler, is updated by hand.
    const QSignalBlocker blocker(m_elements);
    m_elements->setCurrentRow(index);
    updateFontButton();
}

// --- margins ---------------------------------------------------------------------------

void TDesignPage::marginExit(QLineEdit *edit, TMarginSide side)
{
    if (!m_document->isOpen())
        return;
    const QString text = edit->text();
    // Taken before setMargin is tried, so that a refusal can put back the text of the margin in
    // force.
    const QString stored = marginText(marginValue(m_document->album(), side));
    double value = 0;
    QString problem;
    // Three outcomes: text that is no number, or is infinite or not a number, is refused; a number
    // the document turns down is refused with the other message; otherwise the margin has already
    // been set by the condition itself.
    if (!RegionalFormat::parseDecimal(text, RegionalFormat::startupLocale(), &value) ||
        !std::isfinite(value))
        problem = Translate(u"InvalidNumber"_s, u"'%s' ist kein gültiger Gleitkommawert"_s)
                      .replace(u"%s"_s, text);
    else if (!m_document->setMargin(side, value))
        problem = Translate(u"MarginsNoRoom"_s, u"Die Ränder lassen keinen Platz für die Seite."_s);
    if (problem.isEmpty())
        return;
    // The field shows the margin that holds again; the message says why.
    edit->setText(stored);
    m_context.dialogs->Tell(this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
                            problem);
}

// --- months and the preview ------------------------------------------------------------

// The motives that have a page in the chosen period.
int TDesignPage::pagedMotives() const
{
    // With 15 motives and 12 pages the result is 12: motives 12 to 14 exist but have no page to
    // show.
    return std::min(m_document->motiveCount(), m_document->pageCount());
}

void TDesignPage::BtnPrevMonthClick()
{
    // The minimum brings a motive beyond the period back in one step: at index 14 with 12 paged
    // motives it goes to 11, the last page. Within the period it is a plain step, from 5 to 4.
    if (m_document->currentMotive() > 0)
        m_document->setCurrentMotive(std::min(m_document->currentMotive(), pagedMotives()) - 1);
}

void TDesignPage::BtnNextMonthClick()
{
    // Indexes start at 0, so with 12 paged motives index 11 is the last and 11 + 1 fails the test.
    if (m_document->currentMotive() + 1 < pagedMotives())
        m_document->setCurrentMotive(m_document->currentMotive() + 1);
}

void TDesignPage::UpdatePreview()
{
    if (!isVisible() || !m_document->isOpen())
        return;
    // A month button that reaches the end of the period gives the focus to the other one:
    // Qt would pass it on to the next control of the window, out of the page.
    const bool stepping = m_prevMonth->hasFocus() || m_nextMonth->hasFocus();
    // The focus was noted above because disabling a focused button already moves the focus away.
    m_prevMonth->setEnabled(m_document->currentMotive() > 0);
    m_nextMonth->setEnabled(m_document->currentMotive() + 1 < pagedMotives());
    if (stepping && !m_prevMonth->hasFocus() && !m_nextMonth->hasFocus())
        (m_prevMonth->isEnabled() ? m_prevMonth : m_nextMonth)->setFocus(Qt::TabFocusReason);
    TMonthPage &page = m_preview->Page();
    if (m_document->motiveCount() == 0) {
        // The sample page: the picture drawn from memory and texts that say what goes where.
        const TMotive sample{
            QString(),
            Translate(u"ImageTitle"_s, u"Bildtitel"_s),
            {Translate(u"ImageDescr"_s, u"Die ausführliche Bildbeschreibung erscheint hier "
                                        u"und kann mehrzeilig sein."_s)}};
        // The sample uses index 0 and the start date, so it looks like the calendar's first page
        // with the project's own layout.
        PreparePage(page, m_document->album(), sample, 0, m_document->album().StartDate.date(),
                    m_context.environment);
    } else {
        // Motives exist but none is current yet, so the first is chosen. The page prepared below
        // is never given a negative index.
        if (m_document->currentMotive() < 0)
            m_document->setCurrentMotive(0);
        PreparePage(page, *m_document, std::max(0, m_document->currentMotive()),
                    m_context.environment);
    }
    m_preview->update();
}

void TDesignPage::showEvent(QShowEvent *event)
{
    // Qt already counts the page as visible inside its show event, so the visibility test in
    // UpdatePreview passes.
    QWidget::showEvent(event);
    // Shown again: the holidays list may have changed on its page meanwhile.
    UpdatePreview();
}
