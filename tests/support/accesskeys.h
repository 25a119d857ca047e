#pragma once

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

#include <algorithm>

// What a keyboard user meets in a window: every button with words and every label that
// names a field can be reached with Alt and a letter, and no letter serves two controls
// that are shown at the same time.
namespace AccessKeys {

// The letter after the "&" of a text, lower case; a null QChar when there is none.
inline QChar KeyOf(const QString &text)
{
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'&', at + 2)) {
        if (text.at(at + 1) != u'&')
            return text.at(at + 1).toLower();
    }
    return {};
}

// Texts of signs ("<<", "...", a one-letter font button) name no command to type.
inline bool HasWords(const QString &text)
{
    static const QRegularExpression words(QStringLiteral("\\p{L}.*\\p{L}"));
    return text.contains(words);
}

// The widget that follows `widget` in the layout that holds it, or null.
inline QWidget *FieldBeside(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (!parent || !parent->layout())
        return nullptr;
    QList<QLayout *> layouts{parent->layout()};
    while (!layouts.isEmpty()) {
        QLayout *layout = layouts.takeFirst();
        const int index = layout->indexOf(widget);
        if (index < 0) {
            for (int i = 0; i < layout->count(); ++i)
                if (QLayout *inner = layout->itemAt(i)->layout())
                    layouts << inner;
            continue;
        }
        QLayoutItem *next = nullptr;
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            int row = -1;
            QFormLayout::ItemRole role;
            form->getItemPosition(index, &row, &role);
            if (role == QFormLayout::LabelRole)
                next = form->itemAt(row, QFormLayout::FieldRole);
        } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row, column, rows, columns;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            next = grid->itemAtPosition(row, column + columns);
        } else if (qobject_cast<QBoxLayout *>(layout) && index + 1 < layout->count()) {
            next = layout->itemAt(index + 1);
        }
        if (!next)
            return nullptr;
        if (next->widget())
            return next->widget();
        // A field of several parts (month and year): the first part that takes the focus.
        if (QLayout *inner = next->layout(); inner && inner->count() > 0)
            return inner->itemAt(0)->widget();
        return nullptr;
    }
    return nullptr;
}

// A label that stands before a field the keyboard can reach.
inline bool NamesAField(QLabel *label)
{
    if (label->buddy())
        return true;
    if (!label->text().trimmed().endsWith(u':'))
        return false;
    QWidget *field = FieldBeside(label);
    if (!field || qobject_cast<QLabel *>(field) || qobject_cast<QAbstractButton *>(field))
        return false;
    // A field of its own parts (the region chooser's list) takes the focus in one of them.
    QList<QWidget *> parts = field->findChildren<QWidget *>();
    parts.prepend(field);
    return std::any_of(parts.cbegin(), parts.cend(),
                       [](const QWidget *part) { return part->focusPolicy() & Qt::TabFocus; });
}

// The pages of stacked widgets a control stands on: controls of different pages are never
// shown together.
inline QMap<const QObject *, int> PagesOf(const QWidget *control, const QWidget *window)
{
    QMap<const QObject *, int> pages;
    for (const QWidget *w = control; w && w != window; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget()))
            pages.insert(stack, stack->indexOf(const_cast<QWidget *>(w)));
    }
    return pages;
}

// Whether the control shows when `scope` does, on whichever page of a stack it stands.
inline bool ShownWith(const QWidget *control, const QWidget *scope)
{
    for (const QWidget *w = control; w && w != scope; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
        // Qt's own parts (the month calendar's buttons) follow Qt's rules.
        if (w->objectName().startsWith(QStringLiteral("qt_")))
            return false;
    }
    return true;
}

inline bool ShownTogether(const QMap<const QObject *, int> &a, const QMap<const QObject *, int> &b)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.contains(it.key()) && b.value(it.key()) != it.value())
            return false;
    return true;
}

// The faults of the controls below `scope` (a window or one page of it); `taken` holds the
// letters that the window gives to other things shown with them (its menu bar's titles).
inline QStringList Problems(QWidget *scope, const QString &taken = {})
{
    struct Keyed {
        QString name;
        QChar key;
        QMap<const QObject *, int> pages;
    };
    QList<Keyed> keyed;
    for (const QChar key : taken)
        keyed.append({QStringLiteral("menu bar"), key.toLower(), {}});
    QStringList problems;
    const auto need = [&](QWidget *control, const QString &text) {
        const QString name = control->objectName() + QStringLiteral(" \"") + text + u'"';
        const QChar key = KeyOf(text);
        if (key.isNull()) {
            problems << name + QStringLiteral(" has no access key");
            return;
        }
        keyed.append({name, key, PagesOf(control, scope)});
    };
    for (QWidget *control : scope->findChildren<QWidget *>()) {
        if (control->isWindow() || !ShownWith(control, scope))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            if (HasWords(button->text()))
                need(button, button->text());
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            if (HasWords(label->text()) && NamesAField(label)) {
                if (!label->buddy())
                    problems << label->objectName() + QStringLiteral(" \"") + label->text() +
                                    QStringLiteral("\" names a field but has no buddy");
                need(label, label->text());
            }
        } else if (auto *box = qobject_cast<QGroupBox *>(control)) {
            if (!KeyOf(box->title()).isNull())
                need(box, box->title());
        }
    }
    for (qsizetype i = 0; i < keyed.size(); ++i)
        for (qsizetype j = i + 1; j < keyed.size(); ++j)
            if (keyed[i].key == keyed[j].key && ShownTogether(keyed[i].pages, keyed[j].pages))
                problems << keyed[j].name + QStringLiteral(" repeats the access key of ") +
                                keyed[i].name;
    return problems;
}

} // namespace AccessKeys
