// The project commands of the main window: New, Open, Save, Save as, Delete, the save
// prompt, and the filling of every control from the project that is open.

#include "app/mainform.h"

#include "app/pages/datapage.h"
#include "app/pages/designpage.h"
#include "app/pages/holidayspage.h"
#include "app/pages/motivespage.h"
#include "calendar/calendarsetup.h"
#include "common/regionalformat.h"
#include "dialogs/adtextform.h"
#include "dialogs/querytextline.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "widgets/navbar.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

QString projectFilter()
{
    return QtFileFilter(Translate(u"ProjectFilter"_s, u"Kalender-Alben|*.alx"_s));
}

QString withFile(QString text, const QString &fileName)
{
    return text.replace(u"%s"_s, QDir::toNativeSeparators(fileName));
}

} // namespace

bool TMainForm::QuerySaveChanges()
{
    if (!CurrentAlbum || !CurrentAlbum->Modified)
        return true;
    const QMessageBox::StandardButton answer =
        m_dialogs.Ask(this, QMessageBox::Question, Translate(u"SaveCaption"_s, u"Speichern?"_s),
                      Translate(u"SaveChanges"_s,
                                u"Der aktuelle Kalender wurde geändert. Änderungen speichern?"_s),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // A save that was cancelled or failed stops the operation: nothing is lost.
    return AcCalSaveExecute();
}

bool TMainForm::AcCalNewExecute()
{
    if (!QuerySaveChanges())
        return false;
    QString name = Translate(u"NewCalendar"_s, u"Neues Kalenderprojekt"_s);
    if (!QueryTextLine(m_dialogs, this, Translate(u"Name"_s, u"Name"_s),
                       Translate(u"NewCalName"_s, u"Name des neuen Kalenders:"_s), name))
        return false;
    if (!NewProject(name))
        return false;
    AcAddImagesExecute();
    return true;
}

bool TMainForm::NewProject(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    m_pageControl->setCurrentIndex(0);
    releaseProject();
    CurrentAlbum = std::make_unique<TAlbum>();
    TAlbum &album = *CurrentAlbum;
    album.Name = name;
    album.IndexTitle = name;
    album.UseHolidays = true;
    album.BorderTop = 10;
    album.BorderLeft = 0.5;
    album.BorderRight = 0.5;
    album.BorderBottom = 5;
    album.StartDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    showProject();
    album.Modified = false;
    return true;
}

bool TMainForm::AcCalOpenExecute()
{
    if (!QuerySaveChanges())
        return false;
    const QString fileName = m_dialogs.OpenFileName(
        this, Translate(u"OpenProjectTitle"_s, u"Kalender öffnen"_s), LastDir, projectFilter());
    if (fileName.isEmpty())
        return false;
    LastDir = IncludeBackslash(QFileInfo(fileName).absolutePath());
    return OpenProject(fileName);
}

bool TMainForm::OpenProject(const QString &fileName)
{
    const QString info = Translate(u"Info"_s, u"Hinweis"_s);
    if (!QFileInfo(fileName).isFile()) {
        m_dialogs.Tell(
            this, QMessageBox::Warning, info,
            withFile(Translate(u"ProjectMissing"_s, u"Die Datei \"%s\" gibt es nicht."_s),
                     fileName));
        return false;
    }
    setStatusText(0, Translate(u"LoadProject"_s, u"Projekt laden..."_s));
    // The file is read first: a file that is no project leaves the open one as it was.
    auto album = std::make_unique<TAlbum>();
    album->FileName = QFileInfo(fileName).absoluteFilePath();
    const TProjectFileResult read = album->LoadFromFile(RegionalFormat::startupLocale());
    QString problem;
    if (!read.ok)
        problem = withFile(Translate(u"ProjectUnreadable"_s,
                                     u"Die Datei \"%s\" kann nicht gelesen werden."_s),
                           fileName) +
                  u"\n"_s + read.error;
    else if (!read.projectSections)
        problem = withFile(
            Translate(u"NotAProject"_s, u"Die Datei \"%s\" ist kein Kalenderprojekt."_s), fileName);
    if (!problem.isEmpty()) {
        PageControlChange(m_pageControl->currentIndex());
        m_dialogs.Tell(this, QMessageBox::Warning, info, problem);
        return false;
    }
    if (!read.warning.isEmpty())
        m_dialogs.Tell(this, QMessageBox::Warning, info, read.warning);

    m_pageControl->setCurrentIndex(0);
    releaseProject();
    CurrentAlbum = std::move(album);
    showProject();
    CurrentAlbum->Modified = false;
    PageControlChange(m_pageControl->currentIndex());
    return true;
}

bool TMainForm::AcCalSaveExecute()
{
    if (!CurrentAlbum)
        return false;
    if (CurrentAlbum->FileName.isEmpty())
        return AcCalSaveAsExecute();
    if (!CurrentAlbum->UnreadValues.isEmpty()) {
        const QString question =
            Translate(u"UnreadValuesQ"_s,
                      u"Einige Werte dieses Projekts konnten nicht gelesen werden (%s) und "
                      u"haben ihre Standardwerte erhalten.\nBeim Speichern gehen die Werte der "
                      u"Datei verloren. Trotzdem speichern?"_s)
                .replace(u"%s"_s, CurrentAlbum->UnreadValues.join(u", "_s));
        if (m_dialogs.Ask(this, QMessageBox::Warning, Translate(u"SaveCaption"_s, u"Speichern?"_s),
                          question, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) != QMessageBox::Yes)
            return false;
        CurrentAlbum->Modified = true;
    }
    const TProjectFileResult written = CurrentAlbum->SaveToFile(RegionalFormat::startupLocale());
    if (!written.ok) {
        m_dialogs.Tell(
            this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
            withFile(Translate(u"SaveFailed"_s, u"Der Kalender kann nicht unter \"%s\" gespeichert "
                                                u"werden."_s),
                     CurrentAlbum->FileName) +
                u"\n"_s + written.error);
        return false;
    }
    return true;
}

bool TMainForm::AcCalSaveAsExecute()
{
    if (!CurrentAlbum)
        return false;
    const QString proposedName = CurrentAlbum->FileName.isEmpty()
                                     ? CurrentAlbum->Name
                                     : QFileInfo(CurrentAlbum->FileName).fileName();
    const QString fileName = m_dialogs.SaveFileName(
        this, Translate(u"SaveProjectTitle"_s, u"Kalender speichern unter"_s),
        QDir(LastDir).filePath(proposedName), projectFilter(), u"alx"_s);
    if (fileName.isEmpty())
        return false;
    const QString previous = CurrentAlbum->FileName;
    CurrentAlbum->FileName = fileName;
    const TProjectFileResult written =
        CurrentAlbum->SaveToFile(RegionalFormat::startupLocale(), true);
    if (!written.ok) {
        CurrentAlbum->FileName = previous;
        CurrentAlbum->Modified = true;
        m_dialogs.Tell(
            this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
            withFile(Translate(u"SaveFailed"_s, u"Der Kalender kann nicht unter \"%s\" gespeichert "
                                                u"werden."_s),
                     fileName) +
                u"\n"_s + written.error);
        return false;
    }
    LastDir = IncludeBackslash(QFileInfo(fileName).absolutePath());
    return true;
}

bool TMainForm::AcCalDeleteExecute()
{
    if (!CurrentAlbum)
        return false;
    if (m_dialogs.Ask(this, QMessageBox::Question, Translate(u"DelCaption"_s, u"Löschen?"_s),
                      Translate(u"DelCalProject"_s,
                                u"Kalenderzusammenstellung und -einstellungen\nwirklich "
                                u"endgültig löschen?"_s),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    const QString fileName = CurrentAlbum->FileName;
    releaseProject();
    showProject();
    if (!fileName.isEmpty())
        QFile::remove(fileName); // pictures, also copies in "Images", stay
    return true;
}

void TMainForm::AcEditAdTextExecute()
{
    if (!CurrentAlbum)
        return;
    m_adTextForm->EAdText()->setText(CurrentAlbum->AdText);
    if (m_dialogs.Run(m_adTextForm) != QDialog::Accepted)
        return;
    CurrentAlbum->AdText = m_adTextForm->EAdText()->text();
    CurrentAlbum->Modified = true;
}

// --- bringing the window into line with the project ------------------------------------

void TMainForm::releaseProject()
{
    CurrentAlbum.reset();
    LoadMotives();
}

void TMainForm::showProject()
{
    TAlbum *album = CurrentAlbum.get();
    setProjectTabsVisible(album != nullptr);
    LoadMotives();
    m_designPage->ShowProject(album);
    m_dataPage->ShowProject(album);
    m_holidaysPage->ShowProject(album);
    if (album && !m_groupFunctions->Expanded())
        m_groupFunctions->SetExpanded(true);
    UpdateCaption();
    UpdateActions();
}
