/*
 * Keeps an open project as an album record plus a list of motive entries, and turns edits into
 * undo steps. A public setter checks its input, builds a command and pushes it; QUndoStack runs a
 * pushed command at once, and the commands work on the document through insertEntries,
 * takeEntries, reorderEntries, swapEntries, applyMotiveTexts and applyValues, which emit the
 * change. The picture paths in the album and the entries in the list belong together by position,
 * so both must change in step. Entries may still be loading, so code that moves them finishes the
 * loader first. Whether the project is modified is worked out from the undo stack.
 */
#include "document/calendardocument.h"

#include "calendar/motivefiles.h"
#include "common/folderpath.h"
#include "document/documentcommands.h"
#include "document/motiveentries.h"
#include "document/motiveloader.h"
#include "i18n/babylon.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"
#include "thumbs/thumblist.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Steps typed key by key become one undo step per field.
enum MergeKey { mergeTitle = 1, mergeFrontPageTitle, mergeFrontPageText };

// Compares the values behind the pointer. A font that was not set yet differs from any given one,
// so choosing a font for the first time counts as a change.
bool sameFont(const TFontRef &a, const TFont &b)
{
    return a && a->Font == b.Font && a->Color == b.Color;
}

std::unique_ptr<TThumbList> newMotiveList()
{
    // Thumbnails stay in memory: the grid scrolls through them without a library.
    auto list = std::make_unique<TThumbList>(true);
    list->UniqueNames = false;
    list->FastResample = false;
    return list;
}

} // namespace

TCalendarDocument::TCalendarDocument(QObject *parent)
    : QObject(parent), m_motives(newMotiveList()), m_loader(new TMotiveLoader(*m_motives, this))
{
    connect(m_loader, &TMotiveLoader::progress, this, [this](int done, int count) {
        emit motivesLoading(done, count);
        // Everything that shows thumbnails or texts of all motives looks again once.
        if (done == count)
            emit changed(TDocAspect::Motives);
    });
    // Both signals are needed. After a step that leaves the project unchanged the stack is no
    // longer clean, though isModified still says false; when a real change follows, cleanChanged
    // stays silent and only indexChanged reports it.
    connect(&m_undo, &QUndoStack::cleanChanged, this, &TCalendarDocument::updateModified);
    connect(&m_undo, &QUndoStack::indexChanged, this, &TCalendarDocument::updateModified);
    m_pendingTextsRetry.setInterval(std::chrono::seconds(2));
    connect(&m_pendingTextsRetry, &QTimer::timeout, this, &TCalendarDocument::storePendingTexts);
}

TCalendarDocument::~TCalendarDocument()
{
    // The commands hold entries of the motive list's kind; they go first, and nobody
    // hears of it.
    blockSignals(true);
    m_undo.clear();
}

// --- the project -----------------------------------------------------------------------

bool TCalendarDocument::isModified() const
{
    if (!m_open)
        return false;
    const int clean = m_undo.cleanIndex();
    if (clean < 0)
        return true; // the saved state was undone past and left behind
    // Undo can take the index below the saved position, so the range runs from the lower to the
    // higher one. Saved at 5 and now at 3, the commands 3 and 4 are looked at; saved at 3 and now
    // at 5, the same two.
    const int from = std::min(clean, m_undo.index());
    const int to = std::max(clean, m_undo.index());
    for (int i = from; i < to; ++i) {
        // The cast is unchecked here and in the step names below, so whatever is pushed onto this
        // stack must derive from TDocumentCommand.
        if (static_cast<const TDocumentCommand *>(m_undo.command(i))->ChangesProject())
            return true;
    }
    return false;
}

QString TCalendarDocument::undoStepName() const
{
    // The stack's index is the number of steps done and so points at the next one to redo; the
    // step to undo lies one before it. With nothing to undo the name is empty.
    const int index = m_undo.index() - 1;
    return index < 0 ? QString()
                     : static_cast<const TDocumentCommand *>(m_undo.command(index))->ShownName();
}

QString TCalendarDocument::redoStepName() const
{
    const int index = m_undo.index();
    return index >= m_undo.count()
               ? QString()
               : static_cast<const TDocumentCommand *>(m_undo.command(index))->ShownName();
}

void TCalendarDocument::updateModified()
{
    const bool modified = isModified();
    m_album.Modified = modified; // the record's flag says what the undo stack says
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void TCalendarDocument::replaceProject(TAlbum album, bool open)
{
    // Clearing the stack can already run updateModified, and this happens while the old album is
    // still in place. News of the new project is left to announceProject, which the caller runs
    // once everything is set.
    m_undo.clear();
    m_album = std::move(album);
    m_album.Modified = false;
    m_open = open;
    // The list stays the same object: the grid that shows it never holds a dead one.
    m_loader->cancel();
    // The loader works on this very list, so it is cancelled before the list is emptied.
    m_motives->Clear();
    m_current = -1;
    m_modified = false;
}

// Another project (or none): everything a listener shows has changed.
void TCalendarDocument::announceProject()
{
    emit changed(TDocAspect::Project);
    emit currentMotiveChanged(m_current);
    emit modifiedChanged(m_modified);
}

void TCalendarDocument::newProject(const QString &name, const QString &holidayRegion,
                                   const QDate &firstMonth)
{
    TAlbum album;
    album.Name = name;
    album.HolidayRegion = holidayRegion;
    album.IndexTitle = name;
    album.UseHolidays = true;
    // The margins are percentages, as in setMargin. Top and bottom take 15 together, left and
    // right 1, so a new project meets MarginsLeaveRoom from the start.
    album.BorderTop = 10;
    album.BorderLeft = 0.5;
    album.BorderRight = 0.5;
    album.BorderBottom = 5;
    album.StartDate = QDateTime(firstMonth, QTime(0, 0));
    replaceProject(std::move(album), true);
    announceProject();
}

void TCalendarDocument::openProject(TAlbum album)
{
    // Copied before the album is moved away, because its own list can't be relied on after the
    // move. The loader gets the paths before the announcement, so listeners asking for motives
    // find it already started.
    const QStringList paths = album.Images;
    replaceProject(std::move(album), true);
    m_loader->start(paths);
    announceProject();
}

bool TCalendarDocument::isLoadingMotives() const
{
    return m_loader->isLoading();
}

void TCalendarDocument::finishLoadingMotives()
{
    m_loader->finish();
}

void TCalendarDocument::closeProject()
{
    // An empty album with the open flag off: isModified then answers false, and the editing
    // methods that check the flag ignore calls.
    replaceProject(TAlbum(), false);
    announceProject();
}

// Save writes a changed project; Save as writes it in any case.
TProjectFileResult TCalendarDocument::save(const QLocale &regional)
{
    return write(regional, false);
}

TProjectFileResult TCalendarDocument::write(const QLocale &regional, bool always)
{
    // The flag is brought up to date before the record is written, since SaveToFile is a method of
    // the album and sees only the record, not the undo stack.
    m_album.Modified = isModified();
    const TProjectFileResult result = m_album.SaveToFile(regional, always);
    // Marking the stack clean is what ends the modified state, by way of updateModified. After a
    // failed write the old mark stays, and the project counts as changed as before.
    if (result.ok)
        m_undo.setClean();
    return result;
}

TProjectFileResult TCalendarDocument::saveAs(const QString &fileName, const QLocale &regional)
{
    const QString previous = m_album.FileName;
    // SaveToFile takes the name from the record, so the new name must be in place before writing.
    // If writing fails the old name returns, and a later save goes to the former file.
    m_album.FileName = fileName;
    const TProjectFileResult result = write(regional, true);
    if (!result.ok)
        m_album.FileName = previous;
    return result;
}

void TCalendarDocument::commitPendingEdits()
{
    emit pendingEditsRequested();
}

// --- motives ---------------------------------------------------------------------------

int TCalendarDocument::motiveCount() const
{
    return m_motives->Count();
}

QString TCalendarDocument::motivePath(int index) const
{
    // An index outside the list gives an empty path instead of an error.
    return m_album.Images.value(index);
}

TMotive TCalendarDocument::motive(int index) const
{
    // Making a pending entry changes nothing the document holds, only how soon it has it.
    m_loader->ensureLoaded(index);
    const TThumb *thumb = m_motives->Thumbs(index);
    // A missing description and an empty one look the same to the caller: both come back as an
    // empty list.
    return TMotive{motivePath(index), thumb ? thumb->Title : QString(),
                   thumb ? thumb->Description.value_or(QStringList()) : QStringList()};
}

void TCalendarDocument::setCurrentMotive(int index)
{
    // With five motives, 9 becomes 4 and -3 becomes 0; without motives the result is -1. Passing
    // -1 while there are motives thus chooses the first one and does not clear the choice.
    const int next = motiveCount() == 0 ? -1 : std::clamp(index, 0, motiveCount() - 1);
    if (next == m_current)
        return;
    m_current = next;
    emit currentMotiveChanged(m_current);
}

// No motive is current until one is chosen; a current motive stays within the list.
void TCalendarDocument::clampCurrent()
{
    m_current = std::min(m_current, motiveCount() - 1);
}

QStringList TCalendarDocument::missingPictures() const
{
    QStringList missing;
    for (int i = 0; i < motiveCount(); ++i) {
        if (m_motives->Thumbs(i)->Missing)
            missing << motivePath(i);
    }
    return missing;
}

int TCalendarDocument::pageCount() const
{
    return PageCount(motiveCount(), m_album.StartDate.date(), m_album.PeriodEnd);
}

void TCalendarDocument::insertMotives(int at, const QStringList &paths,
                                      std::vector<std::unique_ptr<TThumb>> entries)
{
    if (!m_open || paths.isEmpty())
        return;
    // A negative place means the end, and a place beyond the end is pulled back to it.
    at = at < 0 ? motiveCount() : std::min(at, motiveCount());
    // The caller may hand over fewer entries than paths, or none. The places left null are filled
    // from the files in the loop, and surplus entries are dropped.
    entries.resize(paths.size());
    TMotiveEntryMaker maker;
    QList<int> positions;
    for (int k = 0; k < paths.size(); ++k) {
        if (!entries[k])
            entries[k] = maker.make(paths.at(k));
        // Each position counts the motives inserted before it: three paths at 2 get 2, 3 and 4.
        // insertEntries relies on this ascending order.
        positions << at + k;
    }
    m_undo.push(new TInsertMotivesCommand(this,
                                          TStepName{u"UndoAddMotives"_s, u"Motive hinzufügen"_s},
                                          positions, std::move(entries), paths));
}

int TCalendarDocument::relinkMotives(int index, const QString &picture)
{
    m_loader->finish(); // every motive's entry is looked at
    const QFileInfo chosen(QDir::fromNativeSeparators(picture));
    // The result is the number of motives given a new picture, so 0 means that nothing was done
    // and no undo step was made.
    if (!m_open || index < 0 || index >= motiveCount() || !chosen.isFile())
        return 0;
    const QString folder = IncludeBackslash(chosen.absolutePath());
    QList<int> positions;
    QStringList paths;
    for (int i = 0; i < motiveCount(); ++i) {
        const QString name = QFileInfo(QDir::fromNativeSeparators(m_album.Images.at(i))).fileName();
        // The chosen motive takes the picture whatever its file name. The others are touched only
        // if their picture is missing and a file of the same name lies in the chosen folder:
        // picking a.jpg there also brings back a missing b.jpg that lies beside it.
        if (i == index) {
            positions << i;
            paths << chosen.absoluteFilePath();
        } else if (m_motives->Thumbs(i)->Missing && QFileInfo(folder + name).isFile()) {
            positions << i;
            paths << folder + name;
        }
    }

    const QHash<QString, TLibraryTexts> stored = ReadLibraryTexts(folder);
    TMotiveEntryMaker maker;
    std::vector<std::unique_ptr<TThumb>> entries;
    for (int k = 0; k < positions.size(); ++k) {
        std::unique_ptr<TThumb> entry = maker.make(paths.at(k));
        const TThumb &before = *m_motives->Thumbs(positions.at(k));
        const TLibraryTexts *found = FindLibraryTexts(stored, entry->FileName);
        const bool foundTexts =
            found && (!found->title.isEmpty() || !found->description.join(QString()).isEmpty());
        // Texts found in the new folder win. A stored record with an empty title and an empty
        // description doesn't count as found, so the texts the motive had are carried over and
        // stored for the new path.
        if (!foundTexts && (!before.Title.isEmpty() || before.Description)) {
            entry->Title = before.Title;
            entry->Description = before.Description;
            StoreMotiveTexts(paths.at(k), before.Title, before.Description.value_or(QStringList()));
        }
        entries.push_back(std::move(entry));
    }
    m_undo.push(new TSwapMotivesCommand(this, TStepName{u"UndoFindPicture"_s, u"Bild suchen"_s},
                                        positions, std::move(entries), paths));
    return int(positions.size());
}

void TCalendarDocument::removeMotives(QList<int> indexes)
{
    // Sorting comes first because std::unique only drops equal neighbours. With five motives, 4,
    // 1, 4, 9 ends as 1, 4. The ascending order is also what takeEntries and insertEntries need.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    indexes.removeIf([this](int i) { return i < 0 || i >= motiveCount(); });
    if (indexes.isEmpty())
        return;
    m_undo.push(new TRemoveMotivesCommand(
        this, TStepName{u"UndoRemoveMotives"_s, u"Motive entfernen"_s}, indexes));
}

int TCalendarDocument::moveMotives(const QList<int> &selected, int dropIndex)
{
    QStringList order;
    // The places are moved as numbers instead of paths, which keeps two motives with the same path
    // apart.
    for (int i = 0; i < motiveCount(); ++i)
        order << QString::number(i);
    const int first = MoveMotives(order, selected, dropIndex);
    QList<int> sources;
    bool moved = false;
    for (int i = 0; i < order.size(); ++i) {
        // Read back, the list tells for each new place which old one it comes from. If the first
        // of four motives ends up third, the sources are 1, 2, 0, 3. If they still read 0, 1, 2,
        // 3, no step is made.
        sources << order.at(i).toInt();
        moved = moved || sources.last() != i;
    }
    if (moved)
        m_undo.push(new TReorderMotivesCommand(
            this, TStepName{u"UndoMoveMotives"_s, u"Motive verschieben"_s}, sources));
    return first;
}

void TCalendarDocument::setMotiveTexts(int index, const QString &title,
                                       const QStringList &description)
{
    // Fetching the motive also loads a pending entry, so the texts kept for undo are the real ones
    // and not those of an entry still waiting.
    const TMotive now = motive(index);
    if (!m_motives->Thumbs(index) || (now.title == title && now.description == description))
        return;
    m_undo.push(new TMotiveTextsCommand(this,
                                        TStepName{u"UndoMotiveTexts"_s, u"Motivbeschreibung"_s},
                                        index, {now.title, now.description}, {title, description}));
}

void TCalendarDocument::insertEntries(const QList<int> &positions,
                                      std::vector<std::unique_ptr<TThumb>> &entries,
                                      const QStringList &paths)
{
    m_loader->finish(); // pending entries are found by their places
    // The motives that come (back) are the ones marked: a Del right after undoing a removal
    // takes exactly those again.
    for (int i = 0; i < motiveCount(); ++i)
        m_motives->SetSelected(i, false);
    // Positions are places in the finished list and must ascend. X and Y at 1 and 3 turn A, B into
    // A, X, B and then A, X, B, Y. The entries pass to the list, so the caller's vector is emptied
    // afterwards.
    for (int k = 0; k < positions.size(); ++k) {
        entries[k]->Selected = true;
        m_motives->Insert(positions.at(k), std::move(entries[k]));
        m_album.Images.insert(positions.at(k), paths.at(k));
    }
    entries.clear();
    motivesChanged();
}

std::vector<std::unique_ptr<TThumb>> TCalendarDocument::takeEntries(const QList<int> &positions,
                                                                    QStringList *paths)
{
    m_loader->finish();
    std::vector<std::unique_ptr<TThumb>> taken(positions.size());
    paths->clear();
    // Taken from the back, so that the positions still to come stay valid. From A, X, B, Y the
    // positions 1 and 3 give up Y first and then X; filling by index and prepending the paths
    // still returns X, Y.
    for (int k = int(positions.size()) - 1; k >= 0; --k) {
        taken[k] = m_motives->Take(positions.at(k));
        paths->prepend(m_album.Images.takeAt(positions.at(k)));
    }
    motivesChanged();
    return taken;
}

void TCalendarDocument::reorderEntries(const QList<int> &order)
{
    m_loader->finish();
    std::vector<std::unique_ptr<TThumb>> entries;
    // All entries are taken out before any goes back, and the paths are read from a copy, as the
    // loop overwrites the originals. An order of 1, 2, 0 puts the old second motive first. Each
    // old place must occur exactly once, because its entry is moved out.
    while (m_motives->Count() > 0)
        entries.push_back(m_motives->Take(0));
    const QStringList paths = m_album.Images;
    for (int i = 0; i < order.size(); ++i) {
        m_motives->Insert(i, std::move(entries[order.at(i)]));
        m_album.Images[i] = paths.at(order.at(i));
    }
    motivesChanged();
}

void TCalendarDocument::swapEntries(const QList<int> &positions,
                                    std::vector<std::unique_ptr<TThumb>> &entries,
                                    QStringList &paths)
{
    m_loader->finish();
    for (int k = 0; k < positions.size(); ++k) {
        const int at = positions.at(k);
        // Taking and inserting at the same place shifts no other motive, so the positions need no
        // order here. The old entry and path end up in the caller's containers; a second call with
        // the same arguments therefore restores the former state.
        std::unique_ptr<TThumb> replaced = m_motives->Take(at);
        entries[k]->Selected = replaced->Selected; // the grid's marks stay where they were
        m_motives->Insert(at, std::move(entries[k]));
        entries[k] = std::move(replaced);
        std::swap(m_album.Images[at], paths[k]);
    }
    motivesChanged();
}

void TCalendarDocument::applyMotiveTexts(int index, const QString &title,
                                         const QStringList &description)
{
    m_loader->ensureLoaded(index); // the texts go to the motive's own entry
    TThumb *thumb = m_motives->Thumbs(index);
    if (!thumb)
        return;
    thumb->Title = title;
    // A description of nothing but blanks is kept as none at all, not as a list of empty lines.
    if (description.join(QString()).trimmed().isEmpty())
        thumb->Description.reset();
    else
        thumb->Description = description;
    const QString path = QDir::fromNativeSeparators(motivePath(index));
    const TStoredTexts stored = StoreMotiveTexts(path, title, description);
    emit changed(TDocAspect::MotiveTexts);
    // The entry has its new texts by now, whatever became of storing them; the signals below only
    // report that outcome. While storing is pending, the folder is remembered and tried again
    // every two seconds. The set holds a folder once, however many of its motives wait.
    if (stored.where == TStoredTexts::Where::Pending) {
        m_pendingTextFolders.insert(QFileInfo(path).absolutePath());
        m_pendingTextsRetry.start();
        emit motiveTextsPending(path, stored.lockHolder);
    } else if (stored.where == TStoredTexts::Where::UserLibrary) {
        emit motiveTextsKeptForFolder(path, stored.keptIn);
    } else if (!stored) {
        emit motiveTextsNotStored(path);
    }
}

void TCalendarDocument::storePendingTexts()
{
    // The loop runs over a copy because folders are removed from the set on the way. A folder
    // whose texts still can't be stored stays for the next round, and the timer stops once none is
    // left.
    for (const QString &folder : QSet<QString>(m_pendingTextFolders)) {
        if (StorePendingTexts(folder))
            m_pendingTextFolders.remove(folder);
    }
    if (m_pendingTextFolders.isEmpty())
        m_pendingTextsRetry.stop();
}

void TCalendarDocument::motivesChanged()
{
    // With motive 4 current and three left, the current one becomes 2 and is announced after the
    // change of the list. If the number stays, only the change of the list is signalled, even
    // though another motive may now stand at that place.
    const int before = m_current;
    clampCurrent();
    emit changed(TDocAspect::Motives);
    if (m_current != before)
        emit currentMotiveChanged(m_current);
}

// --- values ----------------------------------------------------------------------------

template<typename T>
void TCalendarDocument::setField(T TAlbum::*field, const T &value, const TStepName &name,
                                 TDocAspect aspect, int mergeKey)
{
    // An equal value makes no undo step. The lambda may capture by reference, since changeValues
    // runs it before returning.
    if (m_album.*field != value)
        changeValues(
            name, aspect, [&](TAlbum &a) { a.*field = value; }, mergeKey);
}

void TCalendarDocument::changeValues(const TStepName &name, TDocAspect aspect,
                                     const std::function<void(TAlbum &)> &change, int mergeKey)
{
    if (!m_open)
        return;
    // The change is made on a copy, and the command receives the whole album before and after it,
    // not just one field. Nothing is compared here, so callers that want no empty undo step must
    // check first.
    TAlbum after = DeepCopy(m_album);
    change(after);
    m_undo.push(
        new TValuesCommand(this, name, aspect, DeepCopy(m_album), std::move(after), mergeKey));
}

void TCalendarDocument::applyValues(const TAlbum &values, TDocAspect aspect)
{
    TAlbum next = DeepCopy(values);
    // These four are not part of a value step and stay as they are now. The paths must keep
    // matching the motive list, which has commands of its own. The file name must outlast an undo:
    // after saving under a new name, going back a step does not return to the old file.
    next.Images = m_album.Images;
    next.FileName = m_album.FileName;
    next.UnreadValues = m_album.UnreadValues;
    next.Modified = m_album.Modified;
    m_album = std::move(next);
    emit changed(aspect);
}

bool TCalendarDocument::MarginsLeaveRoom(const TAlbum &album)
{
    for (const double margin :
         {album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom}) {
        // Negative margins are refused one by one because the sums below would let them through:
        // 120 and -50 make 70. Opposite margins must stay under 100 together, so 60 and 40 fail
        // while 60 and 39.5 pass.
        if (!std::isfinite(margin) || margin < 0)
            return false;
    }
    return album.BorderTop + album.BorderBottom < 100 && album.BorderLeft + album.BorderRight < 100;
}

void TCalendarDocument::setTitle(const QString &title)
{
    setField(&TAlbum::Name, title, TStepName{u"UndoTitle"_s, u"Kalendertitel"_s}, TDocAspect::Title,
             mergeTitle);
}

bool TCalendarDocument::setMargin(TMarginSide side, double percent)
{
    // Field and step name start out as those of the top margin, which is why its case has nothing
    // to do.
    double TAlbum::*field = &TAlbum::BorderTop;
    TStepName name{u"UndoMarginTop"_s, u"Rand oben"_s};
    switch (side) {
    case TMarginSide::Top:
        break;
    case TMarginSide::Left:
        field = &TAlbum::BorderLeft;
        name = TStepName{u"UndoMarginLeft"_s, u"Rand links"_s};
        break;
    case TMarginSide::Right:
        field = &TAlbum::BorderRight;
        name = TStepName{u"UndoMarginRight"_s, u"Rand rechts"_s};
        break;
    case TMarginSide::Bottom:
        field = &TAlbum::BorderBottom;
        name = TStepName{u"UndoMarginBottom"_s, u"Rand unten"_s};
        break;
    }
    // An unchanged margin is a success without an undo step. False means that the new value would
    // leave no room, and then the album is untouched.
    if (m_album.*field == percent)
        return true;
    TAlbum trial = m_album;
    trial.*field = percent;
    if (!MarginsLeaveRoom(trial))
        return false;
    changeValues(name, TDocAspect::Layout, [&](TAlbum &a) { a.*field = percent; });
    return true;
}

void TCalendarDocument::setElementChecked(int row, bool checked)
{
    if (row < 0 || row >= ElementCount || m_album.Elements[row].Checked == checked)
        return;
    changeValues(TStepName{u"UndoElementShown"_s, u"Element anzeigen"_s}, TDocAspect::Elements,
                 [&](TAlbum &a) { a.Elements[row].Checked = checked; });
}

void TCalendarDocument::moveElement(int from, int to)
{
    if (from < 0 || from >= ElementCount || to < 0 || to >= ElementCount || from == to)
        return;
    // The two rows change places and those between them stay: moving row 0 to 3 exchanges 0 and 3,
    // while 1 and 2 keep their places.
    changeValues(TStepName{u"UndoElementMoved"_s, u"Element verschieben"_s}, TDocAspect::Elements,
                 [&](TAlbum &a) { std::swap(a.Elements[from], a.Elements[to]); });
}

void TCalendarDocument::setElementSpaces(int first, int firstSpace, int second, int secondSpace)
{
    const auto valid = [](int row) { return row >= 0 && row < ElementCount; };
    if (!valid(first) || !valid(second) || first == second ||
        (m_album.Elements[first].Space == firstSpace &&
         m_album.Elements[second].Space == secondSpace))
        return;
    // Both heights go into one step, so a single undo brings back the pair and never just one half
    // of it.
    changeValues(TStepName{u"UndoElementHeight"_s, u"Elementhöhe"_s}, TDocAspect::Elements,
                 [&](TAlbum &a) {
                     a.Elements[first].Space = firstSpace;
                     a.Elements[second].Space = secondSpace;
                 });
}

void TCalendarDocument::resetElementSizes()
{
    // The reset is tried on a copy first; if no height would differ, no undo step is made.
    TAlbum reset = m_album;
    reset.ResetElementSizes();
    bool same = true;
    for (int i = 0; i < ElementCount; ++i)
        same = same && reset.Elements[i].Space == m_album.Elements[i].Space;
    if (!same)
        changeValues(TStepName{u"UndoResetSizes"_s, u"Elementgrößen zurücksetzen"_s},
                     TDocAspect::Elements, [](TAlbum &a) { a.ResetElementSizes(); });
}

void TCalendarDocument::setElementFont(int row, const TFont &font)
{
    if (row < 0 || row >= ElementCount || sameFont(m_album.Elements[row].Font, font))
        return;
    // A new font object is put in place instead of writing into the old one, which other copies of
    // the album may still share.
    changeValues(TStepName{u"UndoElementFont"_s, u"Schriftart"_s}, TDocAspect::Elements,
                 [&](TAlbum &a) { a.Elements[row].Font = std::make_shared<TFont>(font); });
}

void TCalendarDocument::setFitImages(bool on)
{
    setField(&TAlbum::FitImages, on, TStepName{u"UndoFitImage"_s, u"Bildbereich ausnutzen"_s},
             TDocAspect::Layout);
}

void TCalendarDocument::setFillImages(bool on)
{
    setField(&TAlbum::FillImages, on, TStepName{u"UndoFillImage"_s, u"Bild füllt den Bereich"_s},
             TDocAspect::Layout);
}

void TCalendarDocument::setCalendarStyle(int style)
{
    setField(&TAlbum::Style, style, TStepName{u"UndoCalStyle"_s, u"Kalenderstil"_s},
             TDocAspect::Layout);
}

void TCalendarDocument::setFrameType(int type)
{
    setField(&TAlbum::FrameType, type, TStepName{u"UndoFrameType"_s, u"Gesamtrahmen"_s},
             TDocAspect::Layout);
}

void TCalendarDocument::setPictureEffect(const QString &name)
{
    setField(&TAlbum::FrameNameImages, name, TStepName{u"UndoEffect"_s, u"Bildeffekt"_s},
             TDocAspect::Layout);
}

void TCalendarDocument::setStartDate(const QDate &date)
{
    // Only the date is compared, as the time is set to midnight anyway. An invalid date is
    // ignored.
    if (date.isValid() && date != m_album.StartDate.date())
        changeValues(TStepName{u"UndoStartMonth"_s, u"Startmonat"_s}, TDocAspect::Period,
                     [&](TAlbum &a) { a.StartDate = QDateTime(date, QTime(0, 0)); });
}

void TCalendarDocument::setPeriodEnd(TPeriodEnd end)
{
    setField(&TAlbum::PeriodEnd, end, TStepName{u"UndoPeriodEnd"_s, u"Ende des Kalenders"_s},
             TDocAspect::Period);
}

void TCalendarDocument::setWeekday1Monday(bool monday)
{
    setField(&TAlbum::Weekday1Monday, monday,
             TStepName{u"UndoFirstWeekday"_s, u"Erster Wochentag"_s}, TDocAspect::Period);
}

void TCalendarDocument::setFrontPageTitle(const QString &title)
{
    // This title is separate from the calendar's. newProject gives both the same text, but
    // setTitle changes only the calendar's own and leaves this one alone.
    setField(&TAlbum::IndexTitle, title, TStepName{u"UndoIndexTitle"_s, u"Titel des Deckblatts"_s},
             TDocAspect::FrontPage, mergeFrontPageTitle);
}

void TCalendarDocument::setFrontPageText(const QStringList &lines)
{
    setField(&TAlbum::IndexText, lines, TStepName{u"UndoIndexText"_s, u"Text des Deckblatts"_s},
             TDocAspect::FrontPage, mergeFrontPageText);
}

void TCalendarDocument::setFrontPageTitleFont(const TFont &font)
{
    // setField won't do for fonts: it would compare the pointers, and two equal fonts in different
    // objects would count as a change.
    if (!sameFont(m_album.IndexTitleFont, font))
        changeValues(TStepName{u"UndoIndexTitleFont"_s, u"Schriftart des Deckblatt-Titels"_s},
                     TDocAspect::FrontPage,
                     [&](TAlbum &a) { a.IndexTitleFont = std::make_shared<TFont>(font); });
}

void TCalendarDocument::setFrontPageTextFont(const TFont &font)
{
    if (!sameFont(m_album.IndexTextFont, font))
        changeValues(TStepName{u"UndoIndexTextFont"_s, u"Schriftart des Deckblatt-Texts"_s},
                     TDocAspect::FrontPage,
                     [&](TAlbum &a) { a.IndexTextFont = std::make_shared<TFont>(font); });
}

void TCalendarDocument::setAdText(const QString &text)
{
    // Confirming the ad-text dialog is a change of the project even when the text stayed.
    changeValues(TStepName{u"UndoAdText"_s, u"Werbetext"_s}, TDocAspect::AdText,
                 [&](TAlbum &a) { a.AdText = text; });
}

void TCalendarDocument::setUseHolidays(bool use)
{
    setField(&TAlbum::UseHolidays, use, TStepName{u"UndoUseHolidays"_s, u"Feiertage anzeigen"_s},
             TDocAspect::Holidays);
}

void TCalendarDocument::setCalendarFiles(const QList<TCalendarFile> &files)
{
    // The list is compared and replaced as a whole, so adding or removing one file is one undo
    // step.
    setField(&TAlbum::CalendarFiles, files, TStepName{u"UndoCalendarFiles"_s, u"Kalenderdateien"_s},
             TDocAspect::Holidays);
}

void TCalendarDocument::setWeekNumbers(bool show)
{
    // Week numbers, moon phases, calendar files and the region share one aspect with the holidays;
    // a listener can't tell from it which of them changed.
    setField(&TAlbum::WeekNumbers, show,
             TStepName{u"UndoWeekNumbers"_s, u"Kalenderwochen anzeigen"_s}, TDocAspect::Holidays);
}

void TCalendarDocument::setMoonPhases(bool show)
{
    setField(&TAlbum::MoonPhases, show, TStepName{u"UndoMoonPhases"_s, u"Mondphasen anzeigen"_s},
             TDocAspect::Holidays);
}

void TCalendarDocument::setHolidayRegion(const QString &region)
{
    setField(&TAlbum::HolidayRegion, region,
             TStepName{u"UndoHolidayRegion"_s, u"Feiertage der Region"_s}, TDocAspect::Holidays);
}
