// The version check of the main window.
#include "app/mainform.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "web/versioncheck.h"
#include "widgets/userdialogs.h"

#include <QApplication>

using namespace Qt::StringLiterals;

void TMainForm::CheckForUpdate(const QString &version)
{
    const QString caption = Translate(u"Info"_s, u"Hinweis"_s);
    const QString address =
        VersionFileAddress.isEmpty() ? DefaultVersionFileAddress : VersionFileAddress;
    // The window stays responsive while waiting, but the command cannot run twice.
    QAction *command = action(u"MenCheckUpdate");
    command->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const THttpResult response = HttpGet(address, 5, (u"Kelvo Pictarium v"_s + version).toUtf8());
    QApplication::restoreOverrideCursor();
    command->setEnabled(true);

    const TUpdateAnswer answer = ReadVersionFile(response, version);
    switch (answer.kind) {
    case TUpdateAnswer::NoUpdate:
        m_dialogs.Tell(this, QMessageBox::Information, caption,
                       Translate(u"NoUpdateMsg"_s,
                                 u"Es liegen keine Updates bereit.\nIhre Software befindet sich "
                                 u"auf dem aktuellen Stand."_s));
        break;
    case TUpdateAnswer::Update:
        m_dialogs.Tell(this, QMessageBox::Information, caption,
                       Translate(u"UpdateMsg"_s,
                                 u"Es liegt eine Update vor. Bitte folgen Sie den Anweisungen\n"
                                 u"auf der folgenden Web-Seite."_s));
        OpenLink(m_dialogs, this, answer.page);
        break;
    case TUpdateAnswer::Error:
        m_dialogs.Tell(this, QMessageBox::Warning, caption,
                       Translate(u"VCheckError"_s,
                                 u"Die Prüfung ist fehlgeschlagen. Bitte versuchen Sie es\nzu "
                                 u"einem späteren Zeitpunkt noch einmal."_s));
        break;
    }
}
