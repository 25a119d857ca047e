#pragma once

#include <QString>

// Gives a component its name and hands it back, so that a window builds its components
// with their names (the language file's keys) in one expression.
template<typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
