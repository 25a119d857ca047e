/*
 * Carries out the project commands on one shared document: questions and messages go through the
 * dialogs object, the work goes to the document, and status texts leave as signals. The paths that
 * replace the open project after a dialog begin with querySaveChanges, which may run save and, for
 * a project without a file name, saveAs. newProject and openProject skip that question, so a
 * caller who starts there has to ask it first. Opening and saving share the folder last used
 * through the global LastDir.
 */
#include "app/projectcommands.h"

#include "calendar/period.h"
#include "common/folderpath.h"
#include "common/regionalformat.h"
#include "dialogs/adtextform.h"
#include "dialogs/newcalendarquery.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "startup/settings.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

QString projectFilter()
{
    return QtFileFilter(Translate(u"ProjectFilter"_s, u"Kalender-Alben|*.alx"_s));
}

// Works on its own copy of the text. The inserted name is not searched again, so a file name that
// itself contains "%s" stays as it is.
QString withFile(QString text, const QString &fileName)
{
    return text.replace(u"%s"_s, QDir::toNativeSeparators(fileName));
}

} // namespace

// The document, the dialogs and the holiday rules are kept as references and must outlive this
// object.
TProjectCommands::TProjectCommands(TCalendarDocument &document, TUserDialogs &dialogs,
                                   const THolidayRegistry &rules, QWidget *window, QObject *parent)
    : QObject(parent), m_document(document), m_dialogs(dialogs), m_rules(rules), m_window(window)
{
    // A large project's motives load while the window is in use: the status bar shows how far.
    connect(&m_document, &TCalendarDocument::motivesLoading, this, [this](int done, int count) {
        // With 3 of 10 loaded this emits progress(3, 10) and the text; with 10 of 10 it emits
        // progress(0, 0) and an empty text, which clears panel 1.
        const bool loading = done < count;
        emit progress(loading ? done : 0, loading ? count : 0);
        emit statusText(
            1, loading ? Translate(u"LoadingMotives"_s, u"Motive werden geladen: %1 von %2"_s)
                             .arg(done)
                             .arg(count)
                       : QString());
    });
}

bool TProjectCommands::querySaveChanges()
{
    // Pending edits are committed before isModified is asked, so that the answer takes them into
    // account.
    m_document.commitPendingEdits();
    if (!m_document.isModified())
        return true;
    const QMessageBox::StandardButton answer =
        m_dialogs.Ask(m_window, QMessageBox::Question, Translate(u"SaveCaption"_s, u"Speichern?"_s),
                      Translate(u"SaveChanges"_s,
                                u"Der aktuelle Kalender wurde geändert. Änderungen speichern?"_s),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // No lets the caller go on with the changes unsaved. Cancel, or any answer other than Yes,
    // stops the caller.
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // A save that was cancelled or failed stops the operation: nothing is lost.
    return save();
}

bool TProjectCommands::newCalendar()
{
    // This comes before the name is asked for, so a project saved here stays saved even when the
    // next dialog is cancelled.
    if (!querySaveChanges())
        return false;
    // The values go into the dialog as its proposal and hold the user's choice afterwards.
    TNewCalendar values{Translate(u"NewCalendar"_s, u"Neues Kalenderprojekt"_s),
                        proposedFirstMonth()};
    if (!QueryNewCalendar(m_dialogs, m_window, values))
        return false;
    return newProject(values.name, values.firstMonth);
}

bool TProjectCommands::newProject(const QString &name, const QDate &firstMonth)
{
    // Trimming serves the test only: a name of nothing but spaces is refused, while any other name
    // reaches the document with its outer spaces.
    if (name.trimmed().isEmpty())
        return false;
    m_document.newProject(name, NewProjectHolidayRegion(m_rules, RegionalFormat::startupLocale()),
                          firstMonth.isValid() ? firstMonth : proposedFirstMonth());
    return true;
}

QDate TProjectCommands::proposedFirstMonth() const
{
    // Today is called anew for each proposal, so a program left running past the end of a month
    // proposes from the current day. It must hold a callable, as an empty std::function throws.
    return ProposedStartMonth(Today());
}

bool TProjectCommands::openCalendar()
{
    if (!querySaveChanges())
        return false;
    const QString fileName =
        m_dialogs.OpenFileName(m_window, Translate(u"OpenProjectTitle"_s, u"Kalender öffnen"_s),
                               ExistingFolderOr(LastDir, GetMyDocumentsFolder()), projectFilter());
    if (fileName.isEmpty())
        return false;
    // The folder is remembered before the project is read, so the next file dialog starts there
    // even when opening fails.
    LastDir = IncludeBackslash(QFileInfo(fileName).absolutePath());
    return openProject(fileName);
}

// Loads into a local album and touches the document only once that album is usable. Failures
// before that return false; a damaged file or missing pictures are reported, but the project still
// opens and the result is true.
bool TProjectCommands::openProject(const QString &fileName)
{
    const QString info = Translate(u"Info"_s, u"Hinweis"_s);
    // A folder fails isFile too and gets the same message as a missing file.
    if (!QFileInfo(fileName).isFile()) {
        m_dialogs.Tell(
            m_window, QMessageBox::Warning, info,
            withFile(Translate(u"ProjectMissing"_s, u"Die Datei \"%s\" gibt es nicht."_s),
                     fileName));
        return false;
    }
    // This text stays in panel 0 until it is cleared, so each way out below has to emit an empty
    // one.
    emit statusText(0, Translate(u"LoadProject"_s, u"Projekt laden..."_s));
    // The file is read first: a file that is no project leaves the open one as it was.
    TAlbum album;
    // LoadFromFile is given no path, so the album's name is set first. It is made absolute so that
    // a later change of the working directory does not matter.
    album.FileName = QFileInfo(fileName).absoluteFilePath();
    const TProjectFileResult read = album.LoadFromFile(RegionalFormat::startupLocale());
    QString problem;
    // A failed read is tested first, since projectSections says something only about a file that
    // was read. The error text is added after withFile has run, so a "%s" in it is left alone.
    if (!read.ok)
        problem = withFile(Translate(u"ProjectUnreadable"_s,
                                     u"Die Datei \"%s\" kann nicht gelesen werden."_s),
                           fileName) +
                  u"\n"_s + read.error;
    else if (!read.projectSections)
        problem = withFile(
            Translate(u"NotAProject"_s, u"Die Datei \"%s\" ist kein Kalenderprojekt."_s), fileName);
    if (!problem.isEmpty()) {
        // Cleared before the message, or the status bar would still speak of loading while the
        // dialog waits.
        emit statusText(0, QString());
        m_dialogs.Tell(m_window, QMessageBox::Warning, info, problem);
        return false;
    }
    // A warning alone does not keep the project from opening under its own file name.
    if (!read.warning.isEmpty())
        m_dialogs.Tell(m_window, QMessageBox::Warning, info, read.warning);
    // Missing parts come first, then single values; one entry in either list is enough for the
    // file to count as damaged.
    const QStringList unreadable = read.missingParts + album.UnreadValues;
    if (!unreadable.isEmpty()) {
        m_dialogs.Tell(
            m_window, QMessageBox::Warning, info,
            FormatMessage(Translate(u"ProjectDamaged"_s,
                                    u"Die Datei \"%s\" ist unvollständig oder "
                                    u"beschädigt. Diese Werte konnten nicht gelesen "
                                    u"werden und haben ihre Standardwerte erhalten:"
                                    u"\n\n%s\n\nDas Projekt wird wie ein neues "
                                    u"geöffnet: Speichern fragt nach einem Namen, "
                                    u"damit die Datei erhalten bleibt."_s),
                          {QDir::toNativeSeparators(fileName), unreadable.join(u", "_s)}));
        // What was read replaces the file only when the user chooses it under its name.
        album.FileName.clear();
        album.UnreadValues.clear();
    }

    // The album is moved from here and must not be read afterwards; what follows asks the document
    // instead.
    m_document.openProject(std::move(album));
    emit statusText(0, QString());
    // Missing pictures keep their months; the user learns which they are at once.
    const QStringList missing = m_document.missingPictures();
    if (!missing.isEmpty()) {
        QStringList names;
        for (const QString &path : missing)
            names << QDir::toNativeSeparators(path);
        // The arguments follow the order of the placeholders: for two missing pictures, "2" takes
        // the place of %d and the two paths, one a line, that of %s.
        m_dialogs.Tell(m_window, QMessageBox::Warning, info,
                       FormatMessage(Translate(u"PicturesNotFound"_s,
                                               u"%d Bilder wurden nicht gefunden:\n\n%s"_s),
                                     {QString::number(missing.size()), names.join(u'\n')}));
    }
    return true;
}

// A project is written beside its file before it takes the file's place: a file that was
// there is as it was, and the user is told so.
void TProjectCommands::tellSaveFailed(const QString &fileName, const QString &error)
{
    QString message =
        withFile(Translate(u"SaveFailed"_s, u"Der Kalender kann nicht unter \"%s\" gespeichert "
                                            u"werden."_s),
                 fileName);
    // Without an earlier file, as after a first save under a new name, there is nothing to call
    // unchanged and the sentence is left out.
    if (QFileInfo::exists(fileName))
        message +=
            u' ' + Translate(u"SaveFailedFileKept"_s, u"Die bisherige Datei ist unverändert."_s);
    m_dialogs.Tell(m_window, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
                   message + u"\n"_s + error);
}

bool TProjectCommands::save()
{
    if (!m_document.isOpen())
        return false;
    m_document.commitPendingEdits();
    // A project has no file name when, for example, openProject cleared it after damage; saveAs
    // then asks for one.
    if (m_document.fileName().isEmpty())
        return saveAs();
    const TProjectFileResult written = m_document.save(RegionalFormat::startupLocale());
    if (!written.ok) {
        tellSaveFailed(m_document.fileName(), written.error);
        return false;
    }
    return true;
}

// Proposes a name, asks before replacing a different file, and writes. Choosing the project's own
// file again goes ahead without the replace question.
bool TProjectCommands::saveAs()
{
    if (!m_document.isOpen())
        return false;
    m_document.commitPendingEdits();
    // Only the name comes from the project, the folder comes from LastDir: a project at /a/x.alx
    // with LastDir /c/ is proposed as /c/x.alx.
    const QString proposedName = m_document.fileName().isEmpty()
                                     ? m_document.album().Name
                                     : QFileInfo(m_document.fileName()).fileName();
    const QString fileName = m_dialogs.SaveFileName(
        m_window, Translate(u"SaveProjectTitle"_s, u"Kalender speichern unter"_s),
        QDir(ExistingFolderOr(LastDir, GetMyDocumentsFolder())).filePath(proposedName),
        projectFilter(), u"alx"_s);
    if (fileName.isEmpty())
        return false;
    // Another project's file is replaced only when the user says so.
    if (QFileInfo(fileName) != QFileInfo(m_document.fileName()) &&
        !ConfirmReplace(m_dialogs, m_window, fileName))
        return false;
    const TProjectFileResult written = m_document.saveAs(fileName, RegionalFormat::startupLocale());
    if (!written.ok) {
        tellSaveFailed(fileName, written.error);
        return false;
    }
    // Unlike in openCalendar, the folder is remembered only once the file has been written.
    LastDir = IncludeBackslash(QFileInfo(fileName).absolutePath());
    return true;
}

bool TProjectCommands::deleteProject()
{
    if (!m_document.isOpen())
        return false;
    // No is the default button, so pressing Enter at once deletes nothing. Unsaved changes are not
    // asked about, as they go with the project.
    if (m_dialogs.Ask(m_window, QMessageBox::Question, Translate(u"DelCaption"_s, u"Löschen?"_s),
                      Translate(u"DelCalProject"_s,
                                u"Kalenderzusammenstellung und -einstellungen\nwirklich "
                                u"endgültig löschen?"_s) +
                          u"\n\n"_s + QDir::toNativeSeparators(m_document.fileName()),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // The name is copied before the project closes, because it is needed afterwards to remove the
    // file.
    const QString fileName = m_document.fileName();
    m_document.closeProject();
    if (!fileName.isEmpty())
        QFile::remove(fileName); // pictures, also copies in "Images", stay
    return true;
}

void TProjectCommands::editAdText()
{
    // The form arrives through SetAdTextForm; until then the command does nothing.
    if (!m_document.isOpen() || !m_adTextForm)
        return;
    // The same form is used each time, so its field is filled again; otherwise a text typed and
    // then cancelled would reappear.
    m_adTextForm->EAdText()->setText(m_document.album().AdText);
    if (m_dialogs.Run(m_adTextForm) != QDialog::Accepted)
        return;
    m_document.setAdText(m_adTextForm->EAdText()->text());
}
