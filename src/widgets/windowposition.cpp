/*
 * Keeps the place and size of a window, and of its tagged components, in the settings store
 * between runs. RestoreWindowPosition and SaveWindowPosition walk the same components with
 * forEachTaggedControl and build the same keys from object names, so renaming a window or
 * component loses its stored bounds. Both must agree on the suffixes and on the "Positions" group.
 */
#include "widgets/windowposition.h"

#include "startup/settings.h"
#include "startup/settingsstore.h"
#include "widgets/formtranslator.h"

#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QRect readBounds(const QSettings &store, const QString &prefix, const QRect &current)
{
    // Each of the four numbers falls back by itself: a missing or unreadable one keeps the present
    // value, and the others still apply.
    const auto read = [&](const QString &suffix, int def) {
        bool ok = false;
        const int value = store.value(prefix + suffix).toString().toInt(&ok);
        return ok ? value : def;
    };
    return QRect(read(u"_L"_s, current.x()), read(u"_T"_s, current.y()),
                 read(u"_W"_s, current.width()), read(u"_H"_s, current.height()));
}

void writeBounds(QSettings::SettingsMap &settings, const QString &prefix, const QRect &bounds)
{
    settings.insert(prefix + u"_L"_s, bounds.x());
    settings.insert(prefix + u"_T"_s, bounds.y());
    settings.insert(prefix + u"_W"_s, bounds.width());
    settings.insert(prefix + u"_H"_s, bounds.height());
}

// Visits the tagged components below a widget; untagged ones are searched in turn.
template<typename Visit> void forEachTaggedControl(QWidget *parent, Visit visit)
{
    // The search stops at a tagged component, so a tagged one inside another tagged one is not
    // visited.
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (ComponentTag(child) > 0)
            visit(child);
        else
            forEachTaggedControl(child, visit);
    }
}

QRect windowBounds(const QWidget *window)
{
    // pos() includes the window frame and size() does not, just as move() and resize() take them;
    // geometry() would shift the window by its frame at each restore.
    return QRect(window->pos(), window->size());
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

void RestoreWindowPosition(QWidget *window)
{
    QSettings store(SettingsOrganization, SettingsApplication);
    store.beginGroup(u"Positions"_s);
    if (store.childKeys().isEmpty()) {
        centreOnScreen(window);
        return;
    }

    const QString name = window->objectName();
    const QRect bounds = readBounds(store, name, windowBounds(window));
    window->move(bounds.topLeft());
    window->resize(bounds.size());
    forEachTaggedControl(window, [&](QWidget *control) {
        control->setGeometry(
            readBounds(store, name + u'_' + control->objectName(), control->geometry()));
    });
}

TWriteResult SaveWindowPosition(QWidget *window)
{
    // The settings map has no current group, so the group stands in the key itself.
    const QString name = u"Positions/"_s + window->objectName();
    return ChangeSettings([&](QSettings::SettingsMap &settings) {
        writeBounds(settings, name, windowBounds(window));
        forEachTaggedControl(window, [&](QWidget *control) {
            writeBounds(settings, name + u'_' + control->objectName(), control->geometry());
        });
    });
}
