#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// For start-up benchmarks: installed on the application, it ends the program as soon as
// the window has painted once. Header-only, so that the benchmark's minimal reference
// program uses the very same rule without linking the program's libraries.
class TQuitAfterFirstPaint : public QObject {
public:
    explicit TQuitAfterFirstPaint(QWidget *window) : m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget *m_window;
};
