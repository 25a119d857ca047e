#pragma once

#include <QScrollArea>
#include <QWidget>

class QAbstractButton;
class QAction;
class QToolButton;
class QVBoxLayout;

// One collapsible group of the navigation bar: a header that opens and closes it, and
// below it buttons that mirror actions (caption, icon, enabled state) or a widget of its
// own. Its caption is translated under the group's name ("<name>_Caption").
class TNavBarGroup : public QWidget {
    Q_OBJECT
public:
    TNavBarGroup(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Expanded() const;
    void SetExpanded(bool expanded);

    // An entry that shows and triggers the action.
    QAbstractButton *AddAction(QAction *action);
    // A widget filling the group's client area (the information text).
    void SetContent(QWidget *content);

private:
    QToolButton *m_header;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
};

// The side bar of the main window: groups stacked from the top, several open at once.
class TNavBar : public QScrollArea {
    Q_OBJECT
public:
    explicit TNavBar(QWidget *parent = nullptr);

    TNavBarGroup *AddGroup(const QString &name, const QString &caption, bool expanded);
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout *m_groups;
};
