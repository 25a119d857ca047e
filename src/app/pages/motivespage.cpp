/*
 * Shows the project's motives in a thumbnail grid and turns what the user does there into edits of
 * the document. The grid displays the document's own motive list, so a grid index is also a motive
 * index. Adding, removing and moving go through the document, and its change signal leads back to
 * documentChanged, which refreshes the grid. The current motive is passed both ways, with a check
 * that stops the echo. SetDialogs has to come before pictures can be added through the dialog or
 * described, and SetPrinter before resolution warnings appear.
 */
#include "app/pages/motivespage.h"

#include "app/resolutionwarnings.h"
#include "calendar/motivefiles.h"
#include "dialogs/findpicture.h"
#include "dialogs/imgselform.h"
#include "dialogs/motiveform.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"
#include "thumbs/thumb.h"
#include "widgets/programprinter.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMotivesPage::TMotivesPage(TCalendarDocument &document, TUserDialogs &dialogs, QWidget *parent)
    : QWidget(parent), IsReadOnlyMedia(IsOnReadOnlyMedia), m_document(document), m_dialogs(dialogs),
      m_albView(new TThumbListView(this))
{
    setObjectName(u"TabMotives"_s);
    m_albView->setObjectName(u"AlbView"_s);
    m_albView->SetDisplayOptions({doFileName, doImageSize, doDescr});
    m_albView->SetThumbStyle(tsRaised);
    m_albView->VirtualAdd = true;
    m_albView->ForwardOwnDrops = true; // the document reorders its motives
    m_albView->AcceptFileDrops = true;
    m_albView->PathOfEntry = [this](int index) {
        return QDir::fromNativeSeparators(m_document.motivePath(index));
    };
    // Motives beyond the last page get the note: with 12 pages, indexes 0 to 11 have none and
    // index 12 is the first to show it.
    m_albView->NoteOfEntry = [this](int index) {
        return index >= m_document.pageCount() ? Translate(u"MotiveWithoutPage"_s, u"ohne Seite"_s)
                                               : QString();
    };
    m_albView->ShowList(m_document.motiveList());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_albView);

    // An index of -1, no focused entry, is not handed to the document, but listeners still hear
    // that the selection changed.
    connect(m_albView, &TThumbListView::thumbChanged, this, [this] {
        if (m_albView->ItemIndex() >= 0)
            m_document.setCurrentMotive(m_albView->ItemIndex());
        emit selectionChanged();
    });
    connect(m_albView, &TThumbListView::clicked, this, &TMotivesPage::selectionChanged);
    connect(m_albView, &TThumbListView::doubleClicked, this, &TMotivesPage::describeSelected);
    connect(m_albView, &TThumbListView::delKeyPressed, this, &TMotivesPage::removeSelected);
    connect(m_albView, &TThumbListView::entriesDropped, this, &TMotivesPage::AlbViewDragDrop);
    connect(m_albView, &TThumbListView::filesDropped, this, &TMotivesPage::AlbViewFilesDropped);
    connect(&m_document, &TCalendarDocument::changed, this, &TMotivesPage::documentChanged);
    connect(&m_document, &TCalendarDocument::currentMotiveChanged, this,
            &TMotivesPage::showCurrentMotive);
}

// The callback keeps the bare printer pointer and uses it whenever the grid asks for a warning, so
// the printer must live as long as the grid can paint.
void TMotivesPage::SetPrinter(TProgramPrinter *printer)
{
    m_albView->WarningOfEntry = [this, printer](int index) -> QString {
        const TThumb *thumb = m_albView->Thumbs(index);
        // Without a known width and height no resolution can be worked out, so such an entry gets
        // no sign.
        if (!thumb || thumb->Missing || thumb->Width <= 0 || thumb->Height <= 0)
            return {};
        // The printer is not built for the grid's first paint (it costs start-up time):
        // the signs come once it is there.
        if (!printer->Built()) {
            // The grid asks entry by entry, so the flag keeps 40 painted thumbnails from starting
            // 40 timers. Until the printer is built, each of them gets an empty warning.
            if (!m_printerAsked) {
                m_printerAsked = true;
                QTimer::singleShot(500, this, [this, printer] {
                    // Called for its effect only, the result is dropped. The repaint after it
                    // makes the grid ask for the warnings again.
                    printer->Paper();
                    m_albView->viewport()->update();
                });
            }
            return {};
        }
        // What the print command would find: the printer's paper, also while the previews
        // show a print shop's sheet (its export checks its own paper when it is made).
        TPaperInfo paper = printer->PrinterPaper();
        // Changes only the local copy of the paper, so that the warning text names the printer as
        // the source.
        paper.paperName =
            FormatMessage(Translate(u"PrinterPaperName"_s, u"%s (Drucker)"_s), {paper.paperName});
        return ResolutionWarning(m_document.album(), QSize(thumb->Width, thumb->Height), paper,
                                 printer->MinimumDpi());
    };
    const auto repaint = [this] { m_albView->viewport()->update(); };
    connect(printer, &TProgramPrinter::paperChanged, this, repaint);
    // The warning also depends on the album, so a change of any aspect repaints the signs, even
    // those that documentChanged ignores.
    connect(&m_document, &TCalendarDocument::changed, this, repaint);
}

// Either pointer may be null: addPictures does nothing without the first, describeSelected nothing
// without the second.
void TMotivesPage::SetDialogs(TImgSelForm *pictureSelection, TMotiveForm *motiveForm)
{
    m_pictureSelection = pictureSelection;
    m_motiveForm = motiveForm;
}

int TMotivesPage::MotiveCount() const
{
    return m_albView->Count();
}

int TMotivesPage::SelectedCount() const
{
    return m_albView->SelCount();
}

bool TMotivesPage::FocusedPictureMissing() const
{
    const TThumb *thumb = m_document.motiveList()->Thumbs(m_albView->ItemIndex());
    return thumb && thumb->Missing;
}

void TMotivesPage::documentChanged(TDocAspect aspect)
{
    if (aspect == TDocAspect::Project) {
        // Another project: its grid starts at the top, with nothing marked.
        m_albView->NoteOfEntry = [this](int index) {
            return index >= m_document.pageCount()
                       ? Translate(u"MotiveWithoutPage"_s, u"ohne Seite"_s)
                       : QString();
        };
        m_albView->ShowList(m_document.motiveList());
        m_albView->MakeVisible(0);
    } else if (aspect == TDocAspect::Motives || aspect == TDocAspect::MotiveTexts) {
        // The list is still the same one, so the grid is only told to refresh and is not sent back
        // to the top as for another project.
        m_albView->EntriesChanged();
    } else {
        return;
    }
    emit selectionChanged();
}

void TMotivesPage::showCurrentMotive(int index)
{
    // The comparison ends the circle in which a selection in the grid sets the current motive and
    // that is reported back here. A negative index leaves the grid's selection as it is.
    if (index >= 0 && index != m_albView->ItemIndex())
        m_albView->Select(index);
}

// --- adding ----------------------------------------------------------------------------

QString TMotivesPage::usablePath(const QString &path, bool copy, QStringList &failed)
{
    if (!copy)
        return path;
    QString error;
    const QString copied = CopyPictureInto(path, ImagesDir, &error);
    // An empty result tells the caller to skip the picture, while the path and the reason wait in
    // the list for one message at the end.
    if (copied.isEmpty())
        failed.append(QDir::toNativeSeparators(path) + u" ("_s + error + u')');
    return copied;
}

void TMotivesPage::reportCopyFailures(const QStringList &failed)
{
    if (failed.isEmpty())
        return;
    m_dialogs.Tell(
        this, QMessageBox::Warning, Translate(u"ErrorCaption"_s, u"Fehler"_s),
        FormatMessage(Translate(u"CopyFailed"_s, u"Diese Bilder konnten nicht kopiert werden und "
                                                 u"fehlen im Kalender:\n\n%s"_s),
                      {failed.join(u'\n')}));
}

void TMotivesPage::addPictures()
{
    if (!m_document.isOpen() || !m_pictureSelection)
        return;
    TThumbListView *dialogView = m_pictureSelection->ThumbView();
    m_pictureSelection->StartFolder = LastImageDir;
    if (m_dialogs.Run(m_pictureSelection) != QDialog::Accepted) {
        dialogView->CloseFolder();
        return;
    }
    const QString folder = dialogView->Folder();
    // One answer holds for the whole selection, because all its pictures come from the folder the
    // dialog shows.
    const bool copying = dialogView->Count() > 0 && IsReadOnlyMedia(folder);
    // Copies keep their titles and descriptions in the Images folder's library.
    std::unique_ptr<TThumbList> imagesLibrary;
    if (copying) {
        QDir().mkpath(ImagesDir); // its library must live there, not in a temporary file
        imagesLibrary = std::make_unique<TThumbList>();
        imagesLibrary->OpenFolder(ImagesDir, true, nullptr, false);
        emit statusText(0, Translate(u"CopyingImages"_s, u"Bilder werden kopiert..."_s));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const QList<int> selected = dialogView->SelectedIndexes();
    QStringList paths;
    std::vector<std::unique_ptr<TThumb>> entries;
    QStringList failed;
    // Progress counts skipped entries too, so it reaches the total even when some of the selection
    // are not pictures.
    for (int k = 0; k < selected.size(); ++k) {
        emit progress(k + 1, int(selected.size()));
        TThumb *thumb = dialogView->Thumbs(selected.at(k));
        if (thumb->Kind != fkPicture)
            continue;
        thumb->LoadThumbnail();
        const QString path = usablePath(folder + thumb->FileName, copying, failed);
        if (path.isEmpty())
            continue;
        // The clone belongs to no list yet. It is stored in step with its path, so that paths and
        // entries match by position; a skipped picture is missing from both.
        auto entry = thumb->Clone(nullptr);
        if (copying) {
            // The name is taken from the copy before the second clone is made, so the document's
            // entry and the library's both name the file in the images folder.
            entry->FileName = QFileInfo(path).fileName();
            auto stored = entry->Clone(imagesLibrary.get());
            imagesLibrary->AddThumb(stored);
        }
        paths << path;
        entries.push_back(std::move(entry));
    }
    // Closes the images folder's library before the document takes over the pictures; without
    // copying there is none and this does nothing.
    imagesLibrary.reset();
    if (copying) {
        QApplication::restoreOverrideCursor();
        emit statusText(0, QString());
    }
    m_document.insertMotives(-1, paths, std::move(entries));
    m_albView->MakeVisible(m_albView->Count() - 1);
    // The keys go on where the new pictures are.
    m_albView->setFocus();
    // Reached only after the dialog was accepted, so cancelling leaves the remembered folder
    // unchanged.
    LastImageDir = m_pictureSelection->SelectedFolder();
    dialogView->CloseFolder();
    emit progress(0, 0);
    emit selectionChanged();
    reportCopyFailures(failed);
}

void TMotivesPage::AlbViewFilesDropped(const QStringList &paths, int dropIndex)
{
    if (!m_document.isOpen())
        return;
    QStringList pictures;
    QStringList failed;
    QHash<QString, QHash<QString, TLibraryTexts>> discTexts; // by folder
    const TExtensionLists kinds = TExtensionLists::Defaults();
    for (const QString &dropped : paths) {
        const QFileInfo info(dropped);
        // Folders and files of other kinds are passed over silently and do not count as failed
        // copies.
        if (!info.isFile() || kinds.FileKind(info.fileName()) != fkPicture)
            continue;
        // Decided for each file, since one drop can bring files from several folders.
        const bool copy = IsReadOnlyMedia(info.absolutePath());
        const QString path = usablePath(info.absoluteFilePath(), copy, failed);
        if (path.isEmpty())
            continue;
        // A copy keeps the texts the disc's library has for its picture, as a copy made
        // through the picture selection does.
        if (copy) {
            const QString folder = info.absolutePath();
            // Each folder's library is read once per drop, however many of its pictures are
            // copied.
            if (!discTexts.contains(folder))
                discTexts.insert(folder, ReadLibraryTexts(folder));
            const TLibraryTexts *texts = FindLibraryTexts(discTexts[folder], info.fileName());
            if (texts && (!texts->title.isEmpty() || !texts->description.isEmpty()))
                StoreMotiveTexts(path, texts->title, texts->description);
        }
        pictures.append(path);
    }
    if (!pictures.isEmpty()) {
        // A drop index outside the list is brought to its nearest end: with 12 motives, -1 becomes
        // 0 and 20 becomes 12. Three pictures dropped at 4 are then marked as 4 to 6.
        const int at = std::clamp(dropIndex, 0, m_document.motiveCount());
        m_document.insertMotives(at, pictures);
        m_albView->DeselectAll();
        m_albView->SelectRange(at, at + int(pictures.size()) - 1, true);
    }
    reportCopyFailures(failed);
}

// --- removing, describing, reordering ---------------------------------------------------

void TMotivesPage::removeSelected()
{
    if (!m_document.isOpen())
        return;
    const QList<int> selected = m_albView->SelectedIndexes();
    if (selected.isEmpty())
        return;
    m_document.removeMotives(selected);
    // The motive that moved up into the first place removed, else the new last one: a
    // second Del never jumps to the other end of the calendar.
    m_albView->DeselectAll();
    // With 10 motives, removing 2 and 5 selects 2; removing 8 and 9 leaves 8 motives and selects
    // 7. When none is left the index is -1. The count must be read after the removal.
    m_albView->Select(std::min(selected.first(), m_albView->Count() - 1));
    emit selectionChanged();
}

void TMotivesPage::describeSelected()
{
    if (!m_document.isOpen() || m_albView->SelCount() == 0 || !m_motiveForm)
        return;
    // The dialog steps through the motives' entries and shows their texts: they are all
    // loaded first.
    m_document.finishLoadingMotives();
    // Set anew before each run, as the form works on the document through these pointers.
    m_motiveForm->Document = &m_document;
    m_motiveForm->Dialogs = &m_dialogs;
    m_dialogs.Run(m_motiveForm);
    m_albView->viewport()->update();
}

void TMotivesPage::findPicture()
{
    const int index = m_albView->ItemIndex();
    if (!m_document.isOpen() || index < 0)
        return;
    if (FindMotivePicture(m_document, m_dialogs, this, index) > 0) {
        m_albView->Select(index);
        emit selectionChanged();
    }
}

void TMotivesPage::AlbViewDragDrop(int dropIndex)
{
    // Unlike dropped files, a move with a negative index is refused, not brought to the start.
    if (!m_document.isOpen() || dropIndex < 0)
        return;
    // Read before the move, since afterwards these indexes stand for other motives. Only their
    // number is used then: three motives, wherever they were, are marked as 4 to 6 if the first
    // now stands at 4.
    const QList<int> selected = m_albView->SelectedIndexes();
    const int first = m_document.moveMotives(selected, dropIndex);
    // The moved motives stay marked at their new places.
    m_albView->DeselectAll();
    m_albView->SelectRange(first, first + int(selected.size()) - 1, true);
    emit selectionChanged();
}
