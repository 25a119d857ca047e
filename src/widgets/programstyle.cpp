#include "widgets/programstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWidget>

namespace {

// A double chevron pointing right (horizontal bar) or down (vertical bar).
QIcon extensionArrow(bool horizontal, const QColor &colour)
{
    QIcon icon;
    for (const int side : {8, 16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, std::max(1.0, side / 10.0)));
        const double unit = side / 8.0;
        for (const double start : {1.5, 4.0}) {
            QPainterPath chevron;
            chevron.moveTo(start * unit, 1.5 * unit);
            chevron.lineTo((start + 2.0) * unit, 4.0 * unit);
            chevron.lineTo(start * unit, 6.5 * unit);
            painter.drawPath(horizontal ? chevron : QTransform(0, 1, 1, 0, 0, 0).map(chevron));
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon TProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                  const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return extensionArrow(
            icon == SP_ToolBarHorizontalExtensionButton,
            (widget ? widget->palette() : standardPalette()).color(QPalette::ButtonText));
    return QProxyStyle::standardIcon(icon, option, widget);
}

void TProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // A dialog that moves its default itself (the assistant) sets auto default again.
    if (auto *button = qobject_cast<QPushButton *>(widget); button && !button->isDefault())
        button->setAutoDefault(false);
}
