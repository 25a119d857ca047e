#pragma once

#include <QLabel>
#include <QString>

// Gives a component its name and hands it back, so that a window builds its components
// with their names (the language file's keys) in one expression.
template<typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A label that names a field: its access key moves the focus there.
inline QLabel *buddyLabel(const QString &text, const QString &name, QWidget *field)
{
    auto *label = named(new QLabel(text), name);
    label->setBuddy(field);
    return label;
}
