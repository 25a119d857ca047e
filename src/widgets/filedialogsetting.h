#pragma once

#include <QObject>
#include <QString>

// The filter and title of a file dialog that a window shows. Windows hold one per dialog
// as a named child, so that the form translator finds and translates them with the
// window's other texts ("<name>_Filter", "<name>_Title").
class TFileDialogSetting : public QObject {
    Q_OBJECT
public:
    TFileDialogSetting(const QString &name, const QString &filter, const QString &title,
                       QObject *owner);

    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

private:
    QString m_filter;
    QString m_title;
};
