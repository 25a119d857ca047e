#pragma once

#include <QProxyStyle>

// The platform's style, with the arrows of a menu or tool bar that is too narrow drawn
// here: Qt finds those icons through an image reader that first loads every image-format
// plugin to ask whether it reads the file, which costs the start of every window with a
// menu bar several milliseconds.
//
// In a dialog, Enter presses the dialog's default button and Space the focused one: a
// push button of a dialog is otherwise "auto default", so that tabbing onto "Einrichten..."
// made Enter open the printer set-up instead of printing. Every button of every window,
// Qt's own message boxes included, passes through here before it is first shown.
class TProgramStyle : public QProxyStyle {
public:
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
