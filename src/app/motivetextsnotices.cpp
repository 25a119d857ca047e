/*
 * Words three message boxes for a motive's title and description that did not reach the library of
 * the picture's folder, and shows each through the caller's TUserDialogs. Each function looks up a
 * translation by its key with the German text as default, fills in the path with native separators
 * and calls Tell() once. They keep no state and return nothing, so storing the texts is left to
 * other code.
 */
#include "app/motivetextsnotices.h"

#include "app/lockholdernote.h"
#include "i18n/babylon.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QMessageBox>

using namespace Qt::StringLiterals;

void TellTextsNotStored(TUserDialogs &dialogs, QWidget *over, const QString &picturePath)
{
    // This text takes its path through arg() at %1, whereas the other two go through FormatMessage
    // with %s; a translation has to keep the placeholder its key uses.
    dialogs.Tell(over, QMessageBox::Warning, Translate(u"ErrorCaption"_s, u"Fehler"_s),
                 Translate(u"TextsNotStored"_s,
                           u"Titel und Beschreibung von \"%1\" konnten nicht in der "
                           u"Bildbibliothek des Ordners und auch nicht in Ihrer eigenen "
                           u"gespeichert werden (sind die Datenträger voll oder "
                           u"schreibgeschützt?). Sie bleiben nur bis zum Ende dieser Sitzung "
                           u"erhalten."_s)
                     .arg(QDir::toNativeSeparators(picturePath)));
}

void TellTextsPending(TUserDialogs &dialogs, QWidget *over, const QString &picturePath,
                      qint64 lockHolder)
{
    // The second %s directly follows "Programm", so a note that is not empty has to bring its own
    // leading space.
    dialogs.Tell(
        over, QMessageBox::Information, Translate(u"Info"_s, u"Hinweis"_s),
        FormatMessage(Translate(u"TextsPending"_s,
                                u"Die Bildbibliothek des Ordners von \"%s\" wird gerade "
                                u"von einem anderen Programm%s geschrieben. Titel und "
                                u"Beschreibung werden gespeichert, sobald sie frei "
                                u"ist."_s),
                      {QDir::toNativeSeparators(picturePath), LockHolderNote(lockHolder)}));
}

void TellTextsKeptForFolder(TUserDialogs &dialogs, QWidget *over, const QString &picturePath,
                            const QString &keptIn)
{
    // The values fill the two %s in order: first the picture, then the library that holds the
    // texts now.
    dialogs.Tell(
        over, QMessageBox::Information, Translate(u"Info"_s, u"Hinweis"_s),
        FormatMessage(Translate(u"TextsKeptForFolder"_s,
                                u"Die Bildbibliothek des Ordners von \"%s\" hat "
                                u"keinen Platz für Titel und Beschreibung (ist der "
                                u"Datenträger voll?). Sie sind in Ihrer eigenen "
                                u"Bibliothek gespeichert:\n%s\nSobald im Ordner "
                                u"wieder Platz ist, kommen sie in seine Bibliothek."_s),
                      {QDir::toNativeSeparators(picturePath), QDir::toNativeSeparators(keptIn)}));
}
