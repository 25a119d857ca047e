#include "widgets/userdialogs.h"

#include "i18n/babylon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Gives the activation back to the window that had it before a message: without a window
// manager that does it (a plain X server, some kiosk set-ups) no window was active after
// the message until a click.
class TActivationKeeper {
public:
    // `owner`: the window the message belongs to, active again after it also when another
    // dialog had just closed and none was active yet (one dialog leading to the next).
    explicit TActivationKeeper(QWidget *owner)
        : m_window(QApplication::activeWindow() ? QApplication::activeWindow()
                   : owner                      ? owner->window()
                                                : nullptr)
    {
    }
    ~TActivationKeeper()
    {
        // The closed dialog itself may still count as active until the server says so.
        const QWidget *active = QApplication::activeWindow();
        if (m_window && m_window->isVisible() && (!active || !active->isVisible()))
            m_window->activateWindow();
    }
    TActivationKeeper(const TActivationKeeper &) = delete;
    TActivationKeeper &operator=(const TActivationKeeper &) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace

QMessageBox::StandardButton TDesktopDialogs::Ask(QWidget *parent, QMessageBox::Icon icon,
                                                 const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // File names and titles are the user's: shown as they are, and easy to copy.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setDefaultButton(defaultButton);
    const TActivationKeeper keeper(parent);
    const int answer = box.exec();
    return QMessageBox::StandardButton(answer);
}

void TDesktopDialogs::Tell(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                           const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    const TActivationKeeper keeper(parent);
    box.exec();
}

QString TDesktopDialogs::OpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QStringList TDesktopDialogs::OpenFileNames(QWidget *parent, const QString &title,
                                           const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString TDesktopDialogs::SaveFileName(QWidget *parent, const QString &title,
                                      const QString &proposed, const QString &filter,
                                      const QString &defaultSuffix)
{
    // Built by hand because QFileDialog::getSaveFileName takes no default suffix.
    QFileDialog dialog(parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Saving over an existing project replaces it without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A folder sets where the dialog opens and leaves the name empty; a file name is filled in as
    // well.
    if (QFileInfo(proposed).isDir())
        dialog.setDirectory(proposed);
    else
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

int TDesktopDialogs::Run(QDialog *dialog)
{
    // Modal to its own window only, so that the help window stays usable beside it.
    dialog->setWindowModality(Qt::WindowModal);
    const TActivationKeeper keeper(dialog->parentWidget());
    return dialog->exec();
}

QString QtFileFilter(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = u'(' + QString(parts.at(i + 1)).replace(u';', u' ') + u')';
        // "iCalendar-Dateien (*.ics)" names its pattern already.
        filters << (parts.at(i).endsWith(patterns) ? parts.at(i) : parts.at(i) + u' ' + patterns);
    }
    return filters.join(u";;"_s);
}

bool ConfirmReplace(TUserDialogs &dialogs, QWidget *parent, const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    // The name goes in after the translation, so a translated text must keep its %s for the file
    // to be named.
    const QString question = Translate(u"ReplaceFileQ"_s, u"Die Datei \"%s\" gibt es schon.\nSoll "
                                                          u"sie ersetzt werden?"_s)
                                 .replace(u"%s"_s, QDir::toNativeSeparators(fileName));
    // No is the default button, so Enter keeps the existing file. Any answer but Yes, closing the
    // box included, counts as a refusal.
    return dialogs.Ask(parent, QMessageBox::Question,
                       Translate(u"ReplaceFileCapt"_s, u"Ersetzen?"_s), question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TellIfSettingsNotSaved(TUserDialogs &dialogs, QWidget *parent, const TWriteResult &saved)
{
    // Success stays silent, so callers can pass on each result without checking it first.
    if (saved.ok)
        return;
    dialogs.Tell(parent, QMessageBox::Warning, Translate(u"ErrorCaption"_s, u"Fehler"_s),
                 Translate(u"SettingsNotSaved"_s,
                           u"Die Einstellungen können nicht gespeichert werden; es gelten "
                           u"weiter die bisherigen.\n(%s)"_s)
                     .replace(u"%s"_s, saved.error));
}

void OpenLink(TUserDialogs &dialogs, QWidget *parent, const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return;
    dialogs.Tell(parent, QMessageBox::Information, Translate(u"Info"_s, u"Hinweis"_s),
                 Translate(u"LinkNotOpened"_s,
                           u"Die Adresse kann in keinem Browser geöffnet werden. Sie können "
                           u"sie hier kopieren:\n\n%s"_s)
                     .replace(u"%s"_s, url.toString()));
}
