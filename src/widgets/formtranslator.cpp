#include "widgets/formtranslator.h"

#include "i18n/babylon.h"
#include "widgets/filedialogsetting.h"
#include "widgets/navbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Looks up the texts of one component in the window's section.
// With a list of keys given, texts are not translated but their keys are collected.
//
// The German text a component had before its first translation stays with it (a dynamic
// property per kind of text), so that switching back to German finds it again.
class ComponentTexts {
public:
    ComponentTexts(const TBabylon &babylon, QObject *component, const QString &section,
                   const QString &name, QStringList *keys = nullptr)
        : m_babylon(babylon), m_component(component), m_section(section), m_name(name), m_keys(keys)
    {
    }

    QString operator()(const QString &kind, const QString &current) const
    {
        if (m_keys) {
            if (!current.trimmed().isEmpty())
                m_keys->append(u'[' + m_section + u']' + m_name + kind);
            return current;
        }
        const QByteArray slot = "kvpGerman" + kind.toUtf8();
        const QVariant german = m_component->property(slot.constData());
        const QString source = german.isValid() ? german.toString() : current;
        const QString translated = m_babylon.TranslateEntry(m_section, m_name + kind, source);
        if (!german.isValid() && translated != source)
            m_component->setProperty(slot.constData(), source);
        return translated;
    }

    template<typename Setter>
    void apply(const QString &kind, const QString &current, Setter setter) const
    {
        setter((*this)(kind, current));
    }

private:
    const TBabylon &m_babylon;
    QObject *m_component;
    QString m_section;
    QString m_name;
    QStringList *m_keys;
};

template<typename Widget> void translateHint(const ComponentTexts &texts, Widget *w)
{
    texts.apply(u"_Hint"_s, w->toolTip(), [w](const QString &t) { w->setToolTip(t); });
}

template<typename Widget> void translateTextAndHint(const ComponentTexts &texts, Widget *w)
{
    texts.apply(u"_Text"_s, w->text(), [w](const QString &t) { w->setText(t); });
    translateHint(texts, w);
}

QString itemKind(int index)
{
    return u"_Item"_s + QString::number(index);
}

// A list whose items carry tick boxes stands for a check list box, whose entries the
// window's code sets.
bool isCheckList(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::CheckStateRole).isValid())
            return true;
    }
    return false;
}

// A page of a tab widget: its caption is the tab's text.
void translateTabPage(const ComponentTexts &texts, QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return;
    const int index = tabs->indexOf(page);
    if (index >= 0 && ComponentTag(page) == 0)
        tabs->setTabText(index, texts(u"_Caption"_s, tabs->tabText(index)));
}

// The kinds are tested from the most specific class down; the first that matches wins.
void translateComponent(const ComponentTexts &texts, QObject *component)
{
    const int tag = ComponentTag(component);
    if (auto *label = qobject_cast<QLabel *>(component)) {
        if (tag == 0)
            translateTextAndHint(texts, label);
    } else if (auto *menu = qobject_cast<QMenu *>(component)) {
        texts.apply(u"_Text"_s, menu->title(), [menu](const QString &t) { menu->setTitle(t); });
        translateHint(texts, menu);
    } else if (auto *action = qobject_cast<QAction *>(component)) {
        if (tag != 0)
            return;
        // Without a hint of its own an action reports its text as hint.
        QString plain = action->text();
        plain.remove(u'&');
        if (plain.endsWith(u"..."_s))
            plain.chop(3);
        const bool ownHint = action->toolTip() != plain;
        texts.apply(u"_Text"_s, action->text(), [action](const QString &t) { action->setText(t); });
        if (ownHint)
            translateHint(texts, action);
    } else if (auto *edit = qobject_cast<QLineEdit *>(component)) {
        translateHint(texts, edit);
    } else if (auto *tool = qobject_cast<QToolButton *>(component)) {
        if (tag == 0)
            texts.apply(u"_Caption"_s, tool->text(),
                        [tool](const QString &t) { tool->setText(t); });
        translateHint(texts, tool);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(component)) {
        translateHint(texts, plain);
    } else if (auto *rich = qobject_cast<QTextEdit *>(component)) {
        translateHint(texts, rich);
    } else if (qobject_cast<QPushButton *>(component) || qobject_cast<QCheckBox *>(component) ||
               qobject_cast<QRadioButton *>(component)) {
        translateTextAndHint(texts, static_cast<QAbstractButton *>(component));
    } else if (auto *group = qobject_cast<QGroupBox *>(component)) {
        texts.apply(u"_Text"_s, group->title(), [group](const QString &t) { group->setTitle(t); });
        translateHint(texts, group);
    } else if (auto *list = qobject_cast<QListWidget *>(component)) {
        if (tag != 0 || isCheckList(list))
            return;
        translateHint(texts, list);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(texts(itemKind(i), list->item(i)->text()));
    } else if (auto *combo = qobject_cast<QComboBox *>(component)) {
        translateHint(texts, combo);
        if (tag != 0)
            return;
        const int selected = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, texts(itemKind(i), combo->itemText(i)));
        combo->setCurrentIndex(selected);
    } else if (auto *slider = qobject_cast<QSlider *>(component)) {
        translateHint(texts, slider);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(component)) {
        QTreeWidgetItem *header = tree->headerItem();
        for (int i = 0; i < header->columnCount(); ++i)
            header->setText(i, texts(u"_Column"_s + QString::number(i), header->text(i)));
    } else if (auto *group = qobject_cast<TNavBarGroup *>(component)) {
        texts.apply(u"_Caption"_s, group->Caption(),
                    [group](const QString &t) { group->SetCaption(t); });
    } else if (auto *dialog = qobject_cast<TFileDialogSetting *>(component)) {
        dialog->setFilter(texts(u"_Filter"_s, dialog->filter()));
        dialog->setTitle(texts(u"_Title"_s, dialog->title()));
    } else if (auto *panel = qobject_cast<QFrame *>(component)) {
        translateHint(texts, panel);
        translateTabPage(texts, panel);
    } else if (auto *page = qobject_cast<QWidget *>(component)) {
        translateTabPage(texts, page);
    }
}

} // namespace

int ComponentTag(const QObject *component)
{
    return component->property("tag").toInt();
}

namespace {

// The window a component belongs to: dialogs that a window owns are windows of their own
// with their own section. Menus are pop-up windows, but part of the window holding them.
const QObject *owningWindow(const QObject *component)
{
    for (const QObject *o = component; o; o = o->parent()) {
        auto *widget = qobject_cast<const QWidget *>(o);
        if (widget && !qobject_cast<const QMenu *>(widget))
            return widget->window();
    }
    return nullptr;
}

void walkForm(TBabylon &babylon, QObject *control, QStringList *keys)
{
    const QString section = control->objectName();
    if (auto *window = qobject_cast<QWidget *>(control)) {
        const ComponentTexts own(babylon, window, section, section, keys);
        if (window->isWindow())
            window->setWindowTitle(own(u"_Text"_s, window->windowTitle()));
        translateHint(own, window);
    }
    const QObject *window = owningWindow(control);
    for (QObject *component : control->findChildren<QObject *>()) {
        // Unnamed components and the inner parts of Qt's own widgets ("qt_...") have no
        // texts of ours.
        if (component->objectName().isEmpty() || component->objectName().startsWith(u"qt_"_s))
            continue;
        if (window && owningWindow(component) != window)
            continue;
        translateComponent(
            ComponentTexts(babylon, component, section, component->objectName(), keys), component);
    }
}

} // namespace

void TranslateForm(TBabylon &babylon, QObject *control, bool registerForm)
{
    if (!control)
        return;
    walkForm(babylon, control, nullptr);
    if (registerForm) {
        babylon.setFormTranslator(
            [](TBabylon &engine, QObject *form) { TranslateForm(engine, form, false); });
        babylon.RegisterForm(control->objectName(), control);
    }
}

QStringList TranslationKeys(QObject *control)
{
    QStringList keys;
    if (control) {
        TBabylon german{QString()};
        walkForm(german, control, &keys);
    }
    return keys;
}

void TranslateForm(QObject *control, bool registerForm)
{
    if (GlobalBabylon)
        TranslateForm(*GlobalBabylon, control, registerForm);
}
