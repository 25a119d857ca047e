// The main window's motive commands: building the motive grid from the project's
// pictures, adding, removing, reordering and describing motives. The grid and the
// project's picture list always hold the same pictures in the same order.
#include "app/mainform.h"

#include "app/pages/motivespage.h"
#include "calendar/calendarsetup.h"
#include "calendar/motivefiles.h"
#include "common/folderpath.h"
#include "dialogs/imgselform.h"
#include "dialogs/motiveform.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// A motive whose picture cannot be decoded still takes its place in the grid.
std::unique_ptr<TThumb> placeholderEntry(const QString &path, TThumbList *owner)
{
    // A file that is gone has size 0 in QFileInfo, and one of 3 GB is stored as 2147483647, since
    // the size is clamped before it is narrowed to 32 bits.
    auto thumb = std::make_unique<TThumb>(owner);
    const QFileInfo info(path);
    thumb->FileName = info.fileName();
    thumb->FileSize = qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max()));
    thumb->Kind = fkPicture;
    thumb->NoPicture = true;
    return thumb;
}

} // namespace

// The maximum is set first because QProgressBar ignores a value outside its range. A maximum of 0
// would turn it into a busy indicator, so at least 1 is passed and the bar is hidden instead:
// setProgress(0, 0) is how the commands put it away.
void TMainForm::setProgress(int value, int maximum)
{
    m_progressBar->setMaximum(std::max(1, maximum));
    m_progressBar->setValue(value);
    m_progressBar->setVisible(maximum > 0);
}

// Builds the whole grid anew from the project's picture list, one entry for each motive and in
// list order. Callers that want a selection must set it afterwards. Without a project the loop is
// skipped, but the layout, the count and the actions are still brought up to date. The global
// LoadMotives needs its "::" because this method hides it.
void TMainForm::LoadMotives()
{
    TThumbListView *view = m_motivesPage->AlbView();
    view->OpenEntries();
    if (CurrentAlbum) {
        // Pictures that no longer exist leave the project (it is not marked modified).
        const QList<TMotive> motives = ::LoadMotives(*CurrentAlbum);
        setProgress(0, int(motives.size()));
        // Each folder's library is opened once for all its pictures in a row; only its
        // stored entries are wanted, so it is not scanned.
        TThumbList folderLibrary;
        for (int i = 0; i < motives.size(); ++i) {
            const QFileInfo info(QDir::fromNativeSeparators(motives.at(i).path));
            m_progressBar->setValue(i + 1);
            m_panels[1]->setText(QString::number(i + 1) + u" - "_s + info.fileName());
            // The loop does not return to the event loop, so the new text must be painted at once
            // to be seen.
            if (isVisible())
                m_panels[1]->repaint();
            const QString folder = IncludeBackslash(info.absolutePath());
            // Only a change of folder opens a library: pictures from A, A, B, A open three. The
            // folder gets its trailing separator first, so that the comparison can match.
            if (folder != folderLibrary.Folder())
                folderLibrary.OpenFolder(folder, false, nullptr, false);
            // A name the library does not know must end in the null test below, which sends the
            // picture to AddFile.
            TThumb *stored = folderLibrary.Thumbs(folderLibrary.IndexOf(info.fileName()));
            int shown = -1;
            if (stored && stored->Kind == fkPicture) {
                stored->LoadThumbnail();
                // The grid needs an entry of its own, as folderLibrary moves on to other folders
                // and ends with this block.
                auto copy = stored->Clone(view->ThumbList());
                copy->FileName = info.fileName();
                shown = view->AddThumb(copy);
            } else {
                shown = view->AddFile(info.absoluteFilePath(), folder);
            }
            // A negative index means that AddFile added nothing. Without the placeholder, all
            // later motives would sit one place before their pictures in the list, and removing
            // motive 5 would take the wrong path out of the project.
            if (shown < 0) {
                auto placeholder = placeholderEntry(info.absoluteFilePath(), view->ThumbList());
                view->AddThumb(placeholder);
            }
        }
        setProgress(0, 0);
    }
    view->UpdateLayout();
    view->MakeVisible(0); // adding scrolled to each new motive
    view->viewport()->update();
    UpdateMotiveCount();
    UpdateActions();
}

// Tells all failures of one command in a single message; an empty list shows nothing.
void TMainForm::reportCopyFailures(const QStringList &failed)
{
    if (failed.isEmpty())
        return;
    m_dialogs.Tell(
        this, QMessageBox::Warning, Translate(u"ErrorCaption"_s, u"Fehler"_s),
        FormatMessage(Translate(u"CopyFailed"_s, u"Diese Bilder konnten nicht kopiert werden und "
                                                 u"fehlen im Kalender:\n\n%s"_s),
                      {failed.join(u'\n')}));
}

// Returns the path of the copy, or an empty string after noting the picture and the reason in
// `failed`. Callers must skip the picture on an empty result and pass the list to
// reportCopyFailures at the end.
QString TMainForm::copyFromReadOnlyMedia(const QString &path, QStringList &failed)
{
    QString error;
    const QString copy = CopyPictureInto(path, ImagesDir, &error);
    if (copy.isEmpty())
        failed.append(QDir::toNativeSeparators(path) + u" ("_s + error + u')');
    return copy;
}

// Appends the pictures chosen in the selection dialog to the grid and to the project. It adds to
// both directly instead of calling LoadMotives, so each picture must enter both or neither. A
// picture already in the project is not filtered out.
void TMainForm::AcAddImagesExecute()
{
    if (!CurrentAlbum)
        return;
    TThumbListView *dialogView = m_imgSelForm->ThumbView();
    m_imgSelForm->StartFolder = LastImageDir;
    if (m_dialogs.Run(m_imgSelForm) != QDialog::Accepted) {
        dialogView->CloseFolder();
        return;
    }
    TThumbListView *view = m_motivesPage->AlbView();
    const QString folder = dialogView->Folder();
    const QString previousCaption = m_panels[0]->text();
    // Asked once for the folder, since all the selected pictures come from it.
    const bool copying = dialogView->Count() > 0 && IsReadOnlyMedia(folder);
    // Copies keep their titles and descriptions in the Images folder's library.
    std::unique_ptr<TThumbList> imagesLibrary;
    if (copying) {
        QDir().mkpath(ImagesDir); // its library must live there, not in a temporary file
        imagesLibrary = std::make_unique<TThumbList>();
        imagesLibrary->OpenFolder(ImagesDir, true, nullptr, false);
        setStatusText(0, Translate(u"CopyingImages"_s, u"Bilder werden kopiert..."_s));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const QList<int> selected = dialogView->SelectedIndexes();
    setProgress(0, int(selected.size()));
    QStringList failed;
    for (const int i : selected) {
        m_progressBar->setValue(m_progressBar->value() + 1);
        TThumb *thumb = dialogView->Thumbs(i);
        if (thumb->Kind != fkPicture)
            continue;
        // Loaded before cloning, as in LoadMotives. The clone is what remains when the dialog's
        // folder is closed further down.
        thumb->LoadThumbnail();
        QString path = folder + thumb->FileName;
        auto copy = thumb->Clone(view->ThumbList());
        if (copying) {
            path = copyFromReadOnlyMedia(path, failed);
            // Skipping here discards the clone before the grid or the list has seen it, so a
            // failed copy leaves both in step.
            if (path.isEmpty())
                continue;
            // The name is taken from the copy's path, which is the file the project will refer to.
            copy->FileName = QFileInfo(path).fileName();
            // A second clone, because the grid and the Images library each hold their own entry.
            auto stored = copy->Clone(imagesLibrary.get());
            imagesLibrary->AddThumb(stored);
        }
        view->AddThumb(copy);
        CurrentAlbum->Images.append(path);
    }
    imagesLibrary.reset();
    if (copying) {
        QApplication::restoreOverrideCursor();
        setStatusText(0, previousCaption);
    }
    view->UpdateLayout();
    view->MakeVisible(view->Count() - 1);
    CurrentAlbum->Modified = true;
    LastImageDir = m_imgSelForm->SelectedFolder();
    dialogView->CloseFolder();
    UpdateMotiveCount();
    UpdateActions();
    setProgress(0, 0);
    // Comes last, when the wait cursor is gone and the progress bar hidden, because the message
    // waits for the user.
    reportCopyFailures(failed);
}

// Inserts dropped picture files before position `dropIndex`. Here only the picture list is edited
// and LoadMotives rebuilds the grid from it. Folders and files of other kinds are passed over
// without a message.
void TMainForm::AlbViewFilesDropped(const QStringList &paths, int dropIndex)
{
    if (!CurrentAlbum)
        return;
    QStringList pictures;
    QStringList failed;
    const TExtensionLists kinds = TExtensionLists::Defaults();
    for (const QString &dropped : paths) {
        const QFileInfo info(dropped);
        if (!info.isFile() || kinds.FileKind(info.fileName()) != fkPicture)
            continue;
        QString path = info.absoluteFilePath();
        if (IsReadOnlyMedia(info.absolutePath()))
            path = copyFromReadOnlyMedia(path, failed);
        if (!path.isEmpty())
            pictures.append(path);
    }
    if (!pictures.isEmpty()) {
        // With 5 motives, a drop index of -1 becomes 0 and one of 9 becomes 5, which appends.
        const int at = std::clamp(dropIndex, 0, int(CurrentAlbum->Images.size()));
        // Adding k keeps the dropped order: two files dropped at 2 land at 2 and 3, and the old
        // motive 2 moves to 4.
        for (int k = 0; k < pictures.size(); ++k)
            CurrentAlbum->Images.insert(at + k, pictures.at(k));
        CurrentAlbum->Modified = true;
        LoadMotives();
        m_motivesPage->AlbView()->SelectRange(at, at + int(pictures.size()) - 1, true);
    }
    reportCopyFailures(failed);
}

void TMainForm::AcRemoveImageExecute()
{
    TThumbListView *view = m_motivesPage->AlbView();
    if (!CurrentAlbum)
        return;
    // Both are read before the loop, because deleting changes them.
    const int focused = view->ItemIndex();
    const int selected = view->SelCount();
    if (selected == 0)
        return;
    // Runs from the end so that a removal does not shift the indexes still to be visited: with 2
    // and 4 selected, 4 goes first and 2 still names the same motive in the grid and in the list.
    for (int i = view->Count() - 1; i >= 0; --i) {
        if (!view->Selected(i))
            continue;
        view->DeleteItem(i);
        if (i < CurrentAlbum->Images.size())
            CurrentAlbum->Images.removeAt(i);
        CurrentAlbum->Modified = true;
    }
    view->DeselectAll();
    // With the focus on 6 and 3 motives removed, motive 3 is selected. With the focus on 1 and 2
    // removed, the result would be -1, so the last motive is taken.
    view->Select(focused - selected < 0 ? view->Count() - 1 : focused - selected);
    view->UpdateLayout();
    UpdateActions();
    UpdateMotiveCount();
}

// The form receives the grid and a pointer to the project's own picture list, so both must stay in
// place while it runs. The grid is repainted however the form was closed.
void TMainForm::AcEditImageDescrExecute()
{
    TThumbListView *view = m_motivesPage->AlbView();
    if (!CurrentAlbum || view->SelCount() == 0)
        return;
    m_motiveForm->View = view;
    m_motiveForm->Images = &CurrentAlbum->Images;
    m_dialogs.Run(m_motiveForm);
    view->viewport()->update();
}

// Moves the selected motives to the drop position; a negative index is ignored. The selection is
// read before LoadMotives rebuilds the grid. MoveMotives gives the first new place, so 3 motives
// with a first place of 4 are marked as 4 to 6.
void TMainForm::AlbViewDragDrop(int dropIndex)
{
    TThumbListView *view = m_motivesPage->AlbView();
    if (!CurrentAlbum || dropIndex < 0)
        return;
    const QList<int> selected = view->SelectedIndexes();
    const int first = MoveMotives(CurrentAlbum->Images, selected, dropIndex);
    CurrentAlbum->Modified = true;
    LoadMotives();
    // The moved motives stay marked at their new places.
    view->SelectRange(first, first + int(selected.size()) - 1, true);
    // LoadMotives already updated the actions, but before the selection was set again.
    UpdateActions();
}
