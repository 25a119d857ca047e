#pragma once

#include <QProxyStyle>

// The platform's style, with the arrows of a menu or tool bar that is too narrow drawn
// here: Qt finds those icons through an image reader that first loads every image-format
// plugin to ask whether it reads the file, which costs the start of every window with a
// menu bar several milliseconds.
class TProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
