#include "app/pages/designpage.h"

#include "common/regionalformat.h"
#include "project/album.h"
#include "project/globals.h"
#include "widgets/monthdisplay.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QToolButton *toolButton(const QString &name, const QString &text, const QString &hint)
{
    auto *button = named(new QToolButton, name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// Margins are shown in the general number format with up to five significant digits.
QString marginText(double value)
{
    return RegionalFormat::startupLocale().toString(value, 'g', 5);
}

} // namespace

TDesignPage::TDesignPage(TProgramPrinter *printer, QWidget *parent)
    : QWidget(parent), m_title(named(new QLineEdit, u"ETitle"_s)),
      m_elements(named(new QListWidget, u"CLBElements"_s)),
      m_fitImage(named(new QCheckBox(u"Bildbereich optimal ausnutzen"_s), u"ChkFitImage"_s)),
      m_calStyle(named(new QComboBox, u"CBCalStyle"_s)), m_top(named(new QLineEdit, u"ETop"_s)),
      m_left(named(new QLineEdit, u"ELeft"_s)), m_right(named(new QLineEdit, u"ERight"_s)),
      m_bottom(named(new QLineEdit, u"EBottom"_s)),
      m_frameTypeImages(named(new QComboBox, u"CBFrameTypeImages"_s)),
      m_frameType(named(new QComboBox, u"CBFrameType"_s)), m_preview(new TMonthDisplay)
{
    setObjectName(u"TabDesign"_s);
    m_preview->setObjectName(u"MonthDisplay"_s);
    m_preview->SetPrinter(printer);

    auto *titleBox = named(new QGroupBox(u"Kalendertitel"_s), u"GBTitle"_s);
    (new QVBoxLayout(titleBox))->addWidget(m_title);

    auto *elementsBox = named(new QGroupBox(u"Elemente"_s), u"GBElements"_s);
    auto *elementButtons = new QVBoxLayout;
    for (auto [name, arrow, hint] :
         {std::tuple{u"BtnMoveUp"_s, Qt::UpArrow, u"Nach oben"_s},
          std::tuple{u"BtnMoveDown"_s, Qt::DownArrow, u"Nach unten"_s}}) {
        QToolButton *button = toolButton(name, QString(), hint);
        button->setArrowType(arrow);
        elementButtons->addWidget(button);
    }
    elementButtons->addWidget(
        toolButton(u"BtnResetSizes"_s, u"Z"_s, u"Elementgrößen zurücksetzen..."_s));
    elementButtons->addWidget(toolButton(u"BtnFont"_s, u"F"_s, u"Schriftart..."_s));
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
    const std::array<std::pair<QLineEdit *, QString>, 4> margins = {
        {{m_top, u"Oben"_s}, {m_left, u"Links"_s}, {m_right, u"Rechts"_s}, {m_bottom, u"Unten"_s}}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *edit = margins[i].first;
        edit->setToolTip(margins[i].second);
        edit->setMaximumWidth(60);
        borders->addWidget(
            named(new QLabel(margins[i].second + u':'), edit->objectName() + u"Label"_s), i / 2,
            (i % 2) * 3);
        borders->addWidget(edit, i / 2, (i % 2) * 3 + 1);
        borders->addWidget(new QLabel(u"%"_s), i / 2, (i % 2) * 3 + 2);
    }

    m_frameTypeImages->addItem(u"Ohne Bildeffekte"_s);
    m_frameType->addItems({u"Kein Gesamtrahmen"_s, u"Einfache Linie"_s, u"Doppelte Linie"_s});
    auto *frameBox = named(new QGroupBox(u"Zusätzlich"_s), u"GBFrame"_s);
    auto *frameLayout = new QVBoxLayout(frameBox);
    frameLayout->addWidget(m_frameTypeImages);
    frameLayout->addWidget(m_frameType);

    auto *monthButtons = new QHBoxLayout;
    auto *previous = named(new QPushButton(u"<<"_s), u"BtnPrevMonth"_s);
    auto *next = named(new QPushButton(u">>"_s), u"BtnNextMonth"_s);
    previous->setProperty("tag", 1);
    next->setProperty("tag", 1);
    monthButtons->addWidget(previous);
    monthButtons->addStretch(1);
    monthButtons->addWidget(next);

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

void TDesignPage::ShowProject(const TAlbum *album)
{
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_title),    QSignalBlocker(m_elements),  QSignalBlocker(m_fitImage),
        QSignalBlocker(m_calStyle), QSignalBlocker(m_frameType), QSignalBlocker(m_frameTypeImages)};
    m_elements->clear();
    if (!album) {
        m_title->clear();
        return;
    }
    m_title->setText(album->Name);
    for (const TCalElement &element : album->Elements) {
        auto *item = new QListWidgetItem(element.Name, m_elements);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(element.Checked ? Qt::Checked : Qt::Unchecked);
    }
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
}
