/*
 * Shows local HTML help pages in a top-level window with its own history. A context number becomes
 * a page name in PageOfContext, HelpFolder puts the folder of the active language before it, and
 * ShowContext loads the result. ContextOfWindow supplies that number from the "helpContext"
 * property that windows set on themselves.
 */
#include "dialogs/helpwindow.h"

#include "project/globals.h"
#include "widgets/formtranslator.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser)
{
    setObjectName(u"HelpWindow"_s);
    setProperty("helpContext", 0);
    setWindowTitle(u"Kelvo Pictarium - Hilfe"_s);
    resize(640, 560);
    m_browser->setObjectName(u"HelpBrowser"_s);
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    // Pages of the help open here; web addresses go to the browser, where there is one.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == u"http"_s || url.scheme() == u"https"_s) {
            m_browser->backward();
            emit linkRequested(url);
        }
    });

    const auto button = [](const QString &name, const QString &text) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    QToolButton *contents = button(u"BtnContents"_s, u"&Inhalt"_s);
    QToolButton *back = button(u"BtnBack"_s, u"< &Zurück"_s);
    QToolButton *forward = button(u"BtnForward"_s, u"&Vor >"_s);
    // Both start disabled because there is no history yet; the browser's availability signals
    // switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QToolButton::clicked, this, [this] { ShowContext(0); });
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);

    auto *tools = new QHBoxLayout;
    tools->addWidget(contents);
    tools->addWidget(back);
    tools->addWidget(forward);
    tools->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_browser, 1);
    TranslateForm(this, true);
}

QString THelpWindow::HelpFolder()
{
    // The parts are joined as plain text, so DataDir has to end with a separator, as both language
    // folders do.
    return DataDir + (EnglishActive ? u"help/en/"_s : u"help/de/"_s);
}

QString THelpWindow::PageOfContext(int context)
{
    // The numbers must match the "helpContext" values the dialogs set: 800 from TDateEntryForm
    // gives holidays.html. 0 and unknown numbers give the contents page.
    switch (context) {
    case 1:
        return u"assistant.html"_s;
    case 100:
        return u"pictures.html"_s;
    case 200:
        return u"design.html"_s;
    case 300:
        return u"period.html"_s;
    case 400:
        return u"printing.html"_s;
    case 500:
        return u"motive.html"_s;
    case 600:
        return u"motives.html"_s;
    case 700:
        return u"fonts.html"_s;
    case 800:
        return u"holidays.html"_s;
    case 900:
        return u"projects.html"_s;
    default:
        return u"index.html"_s;
    }
}

int THelpWindow::ContextOfWindow(const QWidget *window, int current)
{
    // Qt's dialog (picking a file, a colour) belongs to the window that opened it.
    for (const QWidget *w = window; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        // The test is for a property that exists, not for one above zero: this window's own 0
        // counts and leads to the contents. A file dialog opened from TFontDlg has none, so the
        // loop moves on to its parent's window and returns 700.
        if (const QVariant context = w->property("helpContext"); context.isValid())
            return context.toInt();
    }
    return current;
}

void THelpWindow::ShowContext(int context)
{
    QString page = HelpFolder() + PageOfContext(context);
    // A page missing from the active language's folder is replaced by the contents page of that
    // same language.
    if (!QFileInfo::exists(page))
        page = HelpFolder() + PageOfContext(0);
    m_browser->setSource(QUrl::fromLocalFile(page));
    // show alone would leave an already open window behind the others, hence raise and
    // activateWindow.
    show();
    raise();
    activateWindow();
}

QString THelpWindow::CurrentPage() const
{
    // Gives the bare name, such as fonts.html, and an empty string before the first page is
    // loaded.
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}

// Esc closes it, as it closes every dialog (the browser leaves the key to its window).
void THelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
