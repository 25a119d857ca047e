#pragma once

#include "app/mainform.h"
#include "dialogs/helpwindow.h"
#include "dialogs/imgselform.h"
#include "dialogs/newcalendarquery.h"
#include "project/album.h"
#include "project/globals.h"
#include "support/languagescope.h"
#include "support/scripteddialogs.h"
#include "support/windowtexts.h"

#include <QCalendarWidget>
#include <QFile>
#include <QLocale>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>

// A walk through every window of the program as a user meets it: the main window with
// each of its pages, then every dialog, each shown at its default size with the help page
// F1 opens there.

// One window, or one page of the main window, as F1 finds it.
struct TWindowView {
    QString name;            // "MainForm/page 2", "FontDlg"
    QWidget *window;         // shown at its default size while the view is visited
    QString helpPage;        // the file of the help folder F1 opens there
    QList<TShownText> texts; // the labelled controls: labels, buttons, group boxes, menus
};

class TProgramTour {
public:
    // A main window with a project open, so that every page is there.
    explicit TProgramTour(const QTemporaryDir &work) : m_form(m_dialogs)
    {
        using namespace Qt::StringLiterals;
        TAlbum album;
        album.Name = u"Rundgang"_s;
        album.FileName = work.filePath(u"rundgang.alx"_s);
        album.Modified = true;
        if (!album.SaveToFile(QLocale(QLocale::German)).ok || !m_form.OpenProject(album.FileName))
            qFatal("cannot open the tour's project");
        m_form.FontDlg(); // made when first asked for
        // The picture choice opens in a folder of the test, not in the user's pictures.
        m_form.ImgSelForm()->StartFolder = work.path();
    }

    TMainForm &Form() { return m_form; }

    // Visits every view. The help page of a dialog follows the dialog's context, of a page
    // the context the main window has while the page is shown; the window's frame (menus,
    // navigation bar, status bar) serves every page and is told about on the window's own
    // page, to which every page's help links.
    void Visit(const std::function<void(const TWindowView &)> &visit)
    {
        using namespace Qt::StringLiterals;
        m_form.show();
        if (!QTest::qWaitForWindowExposed(&m_form))
            qFatal("the main window is not shown");
        QTabWidget *pages = m_form.PageControl();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QWidget *page = pages->widget(i);
            visit({u"MainForm/"_s + page->objectName(), &m_form,
                   THelpWindow::PageOfContext(m_form.HelpContext()),
                   textsOf(&m_form, [page](const QWidget *w) { return page->isAncestorOf(w); })});
        }
        visit({u"MainForm/frame"_s, &m_form, u"window.html"_s,
               textsOf(&m_form, [pages](const QWidget *w) {
                   // The status bar's texts are news of the moment, not controls.
                   // The page control itself is the frame's: its tabs name the pages.
                   return (w == pages || !pages->isAncestorOf(w)) &&
                          !qobject_cast<const QStatusBar *>(w) &&
                          !qobject_cast<const QStatusBar *>(w->parentWidget());
               })});
        pages->setCurrentIndex(0);
        m_form.hide();

        for (QWidget *window : programWindows(m_form)) {
            if (window != &m_form)
                visitDialog(window, visit);
        }
        // The new calendar's question is made for the moment it is asked.
        m_dialogs.run = [&](QDialog *dialog) {
            visitDialog(dialog, visit);
            return int(QDialog::Rejected);
        };
        TNewCalendar values;
        QueryNewCalendar(m_dialogs, &m_form, values);
        m_dialogs.run = nullptr;
    }

private:
    // Where a text stands: a widget on itself, a menu on what holds it, an action on the
    // menus, tool bars and context menus it is an entry of (none: a key command only).
    static QList<const QWidget *> standsOn(const QObject *object)
    {
        if (const auto *menu = qobject_cast<const QMenu *>(object))
            return {menu->parentWidget()};
        if (const auto *widget = qobject_cast<const QWidget *>(object))
            return {widget};
        QList<const QWidget *> places;
        if (const auto *action = qobject_cast<const QAction *>(object)) {
            for (const QObject *place : action->associatedObjects()) {
                const auto *widget = qobject_cast<const QWidget *>(place);
                if (!widget)
                    continue;
                if (qobject_cast<const QMenu *>(widget))
                    places << standsOn(widget);
                else if (qobject_cast<const QToolBar *>(widget) ||
                         widget->contextMenuPolicy() == Qt::ActionsContextMenu)
                    places << widget;
            }
        }
        return places;
    }

    // The parts of Qt's calendar (its month menu, its arrows) follow the regional settings.
    static bool isQtsOwn(const QWidget *place)
    {
        for (; place; place = place->parentWidget())
            if (qobject_cast<const QCalendarWidget *>(place))
                return true;
        return false;
    }

    // The labelled controls of a window that stand where `within` says.
    static QList<TShownText> textsOf(QWidget *window,
                                     const std::function<bool(const QWidget *)> &within)
    {
        using namespace Qt::StringLiterals;
        QList<TShownText> texts;
        for (const TShownText &shown : shownTextList(window)) {
            // Window titles and the choices of lists name no control.
            if (shown.kind.startsWith(u"item"_s) ||
                (shown.kind == u"title"_s && !qobject_cast<const QGroupBox *>(shown.object) &&
                 !qobject_cast<const QMenu *>(shown.object)))
                continue;
            for (const QWidget *place : standsOn(shown.object)) {
                if (place && place->window() == window && within(place) && !isQtsOwn(place)) {
                    texts << shown;
                    break;
                }
            }
        }
        return texts;
    }

    void visitDialog(QWidget *window, const std::function<void(const TWindowView &)> &visit)
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("a dialog is not shown");
        visit(
            {window->objectName(), window,
             THelpWindow::PageOfContext(THelpWindow::ContextOfWindow(window, m_form.HelpContext())),
             textsOf(window, [](const QWidget *) { return true; })});
        window->hide();
    }

    TScriptedDialogs m_dialogs;
    TMainForm m_form;
};
