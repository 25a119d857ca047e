#include "dialogs/fontdlg.h"

#include "i18n/babylon.h"
#include "widgets/colorfield.h"
#include "widgets/dialogbuttons.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"
#include "widgets/userdialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCheckBox *styleBox(const QString &name, const QString &text, void (QFont::*set)(bool))
{
    auto *box = named(new QCheckBox(text), name);
    QFont font = box->font();
    (font.*set)(true);
    box->setFont(font);
    return box;
}

} // namespace

TFontDlg::TFontDlg(QWidget *parent)
    : QDialog(parent), m_fonts(named(new QListWidget, u"LBFonts"_s)), m_colorField(new TColorField),
      m_bold(styleBox(u"ChkBold"_s, u"F&ett"_s, &QFont::setBold)),
      m_italic(styleBox(u"ChkItalic"_s, u"&Kursiv"_s, &QFont::setItalic)),
      m_underline(styleBox(u"ChkUnderline"_s, u"&Unterstrichen"_s, &QFont::setUnderline)),
      m_sample(named(new QLabel(u"Beispieltext"_s), u"LSample"_s))
{
    setObjectName(u"FontDlg"_s);
    setWindowTitle(u"Schriftart..."_s);
    setProperty("helpContext", 700);

    m_fonts->setProperty("tag", 1);
    m_fonts->setUniformItemSizes(false);
    connect(m_fonts, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        if (family.isEmpty())
            return;
        SelFont.SetFace(family);
        updateSample();
    });
    connect(m_colorField, &TColorField::clicked, this, [this] {
        SelFont.Color = colorValueFromColor(m_colorField->SelColor());
        updateSample();
    });
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) { setStyle(&QFont::setBold, on); });
    connect(m_italic, &QCheckBox::toggled, this,
            [this](bool on) { setStyle(&QFont::setItalic, on); });
    connect(m_underline, &QCheckBox::toggled, this,
            [this](bool on) { setStyle(&QFont::setUnderline, on); });

    auto *styles = named(new QGroupBox, u"GBStyle"_s);
    auto *stylesLayout = new QVBoxLayout(styles);
    stylesLayout->addWidget(m_bold);
    stylesLayout->addWidget(m_italic);
    stylesLayout->addWidget(m_underline);

    auto *sampleBox = named(new QGroupBox(u"Beispiel"_s), u"GBSample"_s);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(50);
    (new QVBoxLayout(sampleBox))->addWidget(m_sample);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_fonts, 0, 0, 3, 1);
    layout->addWidget(m_colorField, 0, 1);
    layout->addWidget(styles, 1, 1);
    layout->addWidget(sampleBox, 3, 0, 1, 2);
    layout->addWidget(OkCancelButtons(this), 4, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);

    TranslateForm(this, true);
    m_colorField->SetBtnCaption(Translate(u"BtnMoreColors"_s, u"Mehr &Farben..."_s));
    setFixedSize(qMax(375, sizeHint().width()), qMax(297, sizeHint().height()));
}

QListWidget *TFontDlg::FontList()
{
    // Listing every installed face costs tens of milliseconds with many fonts: it is done
    // the first time the list is needed, not at start-up. Every typeface is shown in its
    // own face, each entry as high as that face needs.
    if (m_fonts->count() == 0) {
        // A family that several foundries make comes as "Family [Foundry]" once per
        // foundry; the page asks for the family, so it is listed once.
        QStringList families;
        for (const QString &family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            const qsizetype foundry = family.indexOf(u" ["_s);
            const QString name = foundry > 0 ? family.left(foundry) : family;
            if (!families.contains(name))
                families << name;
        }
        for (const QString &family : std::as_const(families)) {
            auto *item = new QListWidgetItem(family, m_fonts);
            item->setFont(QFont(family, 8));
        }
    }
    return m_fonts;
}

bool TFontDlg::EditFont(TFontRef &font, TUserDialogs &dialogs)
{
    if (!font)
        font = TFont::make(u"Arial"_s);
    SelFont = *font;
    if (!Execute(dialogs))
        return false;
    // Everything that shares the font object (page elements, previews) sees the change.
    *font = SelFont;
    return true;
}

bool TFontDlg::Execute(TUserDialogs &dialogs)
{
    FontList();
    showSelFont();
    // The focus starts on OK: a focused list would select its first face on its own.
    findChild<QPushButton *>(u"BtnOK"_s)->setFocus();
    return dialogs.Run(this) == QDialog::Accepted;
}

void TFontDlg::showSelFont()
{
    const QFont &font = SelFont.Font;
    {
        const QSignalBlocker blockers[] = {QSignalBlocker(m_fonts), QSignalBlocker(m_bold),
                                           QSignalBlocker(m_italic), QSignalBlocker(m_underline)};
        // A face that is not installed shows as the face the page is printed with.
        QList<QListWidgetItem *> matches = m_fonts->findItems(font.family(), Qt::MatchExactly);
        if (matches.isEmpty())
            matches = m_fonts->findItems(QFontInfo(font).family(), Qt::MatchExactly);
        m_fonts->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
        if (matches.isEmpty())
            m_fonts->clearSelection();
        else
            m_fonts->scrollToItem(matches.first(), QAbstractItemView::PositionAtCenter);
        m_bold->setChecked(font.bold());
        m_italic->setChecked(font.italic());
        m_underline->setChecked(font.underline());
    }
    m_colorField->SetSelColor(colorFromValue(SelFont.Color));
    updateSample();
}

void TFontDlg::setStyle(void (QFont::*set)(bool), bool on)
{
    (SelFont.Font.*set)(on);
    updateSample();
}

// The sample shows the font at 12 points, whatever size it has on the page.
void TFontDlg::updateSample()
{
    QFont font = SelFont.Font;
    font.setPointSize(12);
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, colorFromValue(SelFont.Color));
    m_sample->setPalette(palette);
}
