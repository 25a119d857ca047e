#pragma once

#include <QWidget>

class QTextBrowser;
class QToolButton;

// The program's help: HTML pages in its data folder ("help/de", "help/en"), shown in a
// window of its own with contents, back and forward. No web browser is needed.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows the page of a help context (0: the contents).
    void ShowContext(int context);
    // The page file of a help context, relative to the help folder.
    static QString PageOfContext(int context);
    // The help context F1 opens in a window: the window's own, or for a window without one
    // (Qt's file and colour dialogs) that of the window it was opened from; `current`,
    // that of what the user is doing, when none of them has one.
    static int ContextOfWindow(const QWidget *window, int current);
    // The help folder of the active language.
    static QString HelpFolder();
    QString CurrentPage() const;

signals:
    // A web address was clicked; the main window opens it (or shows it to copy).
    void linkRequested(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextBrowser *m_browser;
};
