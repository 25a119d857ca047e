#include "widgets/colorfield.h"

#include <QColorDialog>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A button's glyph: a grey frame around the colour, 12 by 13 pixels.
QIcon colorGlyph(const QColor &color)
{
    QPixmap glyph(12, 13);
    glyph.fill(Qt::gray);
    QPainter painter(&glyph);
    painter.fillRect(1, 1, 10, 11, color);
    return QIcon(glyph);
}

} // namespace

const std::array<QColor, 16> &TColorField::Palette()
{
    static const std::array<QColor, 16> palette = {
        QColor(0, 0, 0),     QColor(128, 0, 0),     QColor(0, 128, 0),     QColor(128, 128, 0),
        QColor(0, 0, 128),   QColor(128, 0, 128),   QColor(0, 128, 128),   QColor(255, 0, 0),
        QColor(0, 255, 0),   QColor(255, 255, 0),   QColor(0, 0, 255),     QColor(255, 0, 255),
        QColor(0, 255, 255), QColor(192, 192, 192), QColor(128, 128, 128), QColor(251, 251, 255)};
    return palette;
}

TColorField::TColorField(QWidget *parent)
    : QWidget(parent), m_more(new QPushButton(u"Mehr &Farben..."_s, this))
{
    setObjectName(u"ColorField"_s);
    setFixedSize(155, 95);
    for (int n = 0; n < 16; ++n) {
        auto *button = new QToolButton(this);
        button->setObjectName(u"CBtn%1"_s.arg(n));
        button->setProperty("tag", n);
        button->setGeometry(5 + (n % 8) * 18, 20 + (n / 8) * 18, 18, 18);
        button->setIcon(colorGlyph(Palette()[n]));
        button->setIconSize(QSize(12, 13));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, n] {
            SetSelColor(Palette()[n]);
            emit clicked();
        });
        m_buttons[n] = button;
    }
    m_more->setObjectName(u"BtnMoreColors"_s);
    m_more->setProperty("tag", 1); // its caption is set by the owner
    m_more->move(5, 66);
    m_more->setFixedWidth(100);
    AskColor = [](QWidget *owner) { return QColorDialog::getColor(Qt::white, owner); };
    connect(m_more, &QPushButton::clicked, this, [this] {
        const QColor chosen = AskColor(this);
        if (!chosen.isValid())
            return;
        SetSelColor(chosen);
        emit clicked();
    });
}

void TColorField::SetSelColor(const QColor &color)
{
    m_selColor = color;
    update(QRect(5, 5, width() - 10, 11));
}

void TColorField::SetBtnCaption(const QString &caption)
{
    m_more->setText(caption);
}

void TColorField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    // The etched separator above the button.
    painter.setPen(Qt::gray);
    painter.drawLine(5, 60, w - 5, 60);
    painter.setPen(Qt::white);
    painter.drawLine(5, 61, w - 5, 61);
    // The bar with the chosen colour.
    painter.fillRect(QRect(5, 5, w - 10, 11), Qt::gray);
    painter.fillRect(QRect(6, 6, w - 12, 9), m_selColor);
}
