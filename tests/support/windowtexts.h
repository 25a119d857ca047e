#pragma once

#include "app/mainform.h"
#include "dialogs/helpwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

// The windows of the program and the texts a person reads in them, for the tests of the
// language file, the help and the layouts: one walk, so that they all see the same texts.

// One text shown in a window: where it stands (the object and what of it: "text", "title",
// "item3", "column1", "tab2") and what it says.
struct TShownText {
    const QObject *object;
    QString kind;
    QString text;
};

// Every text a person reads in a window and its children.
inline QList<TShownText> shownTextList(QWidget *window)
{
    using namespace Qt::StringLiterals;
    QList<TShownText> texts;
    const auto put = [&](const QObject *object, const QString &kind, const QString &text) {
        // Qt's own parts (the calendar's month button) follow the regional settings.
        if (!text.trimmed().isEmpty() && !object->objectName().startsWith(u"qt_"_s))
            texts.append({object, kind, text});
    };
    QList<QObject *> objects{window};
    objects += window->findChildren<QObject *>();
    for (const QObject *object : std::as_const(objects)) {
        if (const auto *w = qobject_cast<const QWidget *>(object); w && w->isWindow())
            put(w, u"title"_s, w->windowTitle());
        if (const auto *label = qobject_cast<const QLabel *>(object))
            put(label, u"text"_s, label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(object))
            put(button, u"text"_s, button->text());
        else if (const auto *box = qobject_cast<const QGroupBox *>(object))
            put(box, u"title"_s, box->title());
        else if (const auto *action = qobject_cast<const QAction *>(object))
            put(action, u"text"_s, action->text());
        else if (const auto *menu = qobject_cast<const QMenu *>(object))
            put(menu, u"title"_s, menu->title());
        else if (const auto *combo = qobject_cast<const QComboBox *>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                put(combo, u"item%1"_s.arg(i), combo->itemText(i));
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                put(tabs, u"tab%1"_s.arg(i), tabs->tabText(i));
        } else if (const auto *list = qobject_cast<const QListWidget *>(object)) {
            for (int i = 0; i < list->count(); ++i)
                put(list, u"item%1"_s.arg(i), list->item(i)->text());
        } else if (const auto *tree = qobject_cast<const QTreeWidget *>(object)) {
            for (int i = 0; i < tree->columnCount(); ++i)
                put(tree, u"column%1"_s.arg(i), tree->headerItem()->text(i));
        }
    }
    return texts;
}

// The same texts by where they stand ("object/kind").
inline QMap<QString, QString> shownTexts(QWidget *window)
{
    QMap<QString, QString> texts;
    for (const TShownText &shown : shownTextList(window))
        texts.insert(shown.object->objectName() + u'/' + shown.kind, shown.text);
    return texts;
}

// The main window, the help window and every window the main window owns (its menus are
// part of it).
inline QList<QWidget *> programWindows(TMainForm &form)
{
    // The help window has no parent: it stays usable beside a modal dialog.
    QList<QWidget *> windows{&form, form.HelpWindow()};
    for (QWidget *child : form.findChildren<QWidget *>())
        if (child->isWindow() && !qobject_cast<QMenu *>(child))
            windows << child;
    return windows;
}

// Every text of the main window and of each window it owns, by window and place.
inline QMap<QString, QString> allWindowTexts(TMainForm &form)
{
    QMap<QString, QString> texts;
    for (QWidget *window : programWindows(form)) {
        const QMap<QString, QString> shown = shownTexts(window);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            texts.insert(window->objectName() + u':' + it.key(), it.value());
    }
    return texts;
}

// The words of a control's label as a sentence would name it: without the access key's
// "&" and without a trailing colon or ellipsis ("Bild &suchen..." is "Bild suchen").
inline QString labelWords(QString text)
{
    using namespace Qt::StringLiterals;
    text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
    text = text.simplified();
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const QString &end : {u"..."_s, u"…"_s, u":"_s}) {
            if (text.endsWith(end)) {
                text.chop(end.size());
                text = text.trimmed();
                trimmed = true;
            }
        }
    }
    return text;
}
