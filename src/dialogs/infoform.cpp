/*
 * Builds the window once, in its constructor: picture and version on the left, the maker's text
 * beside them, the OK button below. A click on a link opens nothing here; it goes out as
 * linkRequested. MakerAddress picks the address by the active language and the constructor asks
 * for it once, so a window already built keeps the address it was made with.
 */
#include "dialogs/infoform.h"

#include "i18n/babylon.h"
#include "project/globals.h"
#include "widgets/artwork.h"
#include "widgets/formtranslator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TInfoForm::TInfoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"InfoForm"_s);
    setProperty("helpContext", 0);
    setWindowTitle(u"Info"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *picture = new QLabel;
    picture->setObjectName(u"ImgAbout"_s);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(Artwork::CalendarSheet(QSize(200, 150), devicePixelRatioF()));
    auto *version = new QLabel(u"Kelvo Pictarium v"_s + QStringLiteral(KVP_VERSION));
    version->setObjectName(u"LVersion"_s);
    version->setProperty("tag", 1); // product name and version, never translated
    version->setAlignment(Qt::AlignCenter);
    QFont big = version->font();
    big.setBold(true);
    // Relative to the style's font: a 10 point label becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    version->setFont(big);

    const QString address = MakerAddress();
    const auto link = [](const QString &url, const QString &text) {
        return u"<a href=\"%1\">%2</a>"_s.arg(url, text.toHtmlEscaped());
    };
    // One arg() call fills the three places together, so a % sign in a translated text is not
    // taken for another place to fill. The second link shows the bare host name, without scheme
    // and slash.
    auto *maker = new QLabel(u"<p>%1<br>Hamburg</p><p>%2</p><p>%3</p>"_s.arg(
        link(address, u"Nordwerk Software"_s),
        (u"© 2026 Nordwerk Software. "_s +
         Translate(u"AboutRights"_s, u"Alle Rechte vorbehalten."_s))
            .toHtmlEscaped(),
        link(address, QUrl(address).host())));
    maker->setObjectName(u"LMaker"_s);
    maker->setProperty("tag", 1); // built here from the address of the active language
    maker->setTextFormat(Qt::RichText);
    maker->setWordWrap(true);
    maker->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A QLabel does not open web links unless told to, so this signal is how a click gets out of
    // the window.
    connect(maker, &QLabel::linkActivated, this,
            [this](const QString &url) { emit linkRequested(QUrl(url)); });

    auto *ok = new QPushButton(u"&OK"_s);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *left = new QVBoxLayout;
    left->addWidget(picture);
    left->addWidget(version);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addWidget(maker, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    setMinimumSize(450, 229);
    // Comes last, when the layouts have made the labels and the button children of the window.
    TranslateForm(this, true);
}

QString TInfoForm::MakerAddress()
{
    return EnglishActive ? u"https://www.kelvo-pictarium.com/"_s
                         : u"https://www.kelvo-pictarium.de/"_s;
}
