// Adding files to a thumbnail list: single files, and the files a folder scan finds.

#include "thumbs/scanthread.h"
#include "thumbs/thumblist.h"

#include "common/datetimevalue.h"
#include "common/folderpath.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>

using namespace Qt::StringLiterals;

namespace {

// Adds files to the list and keeps their entries current. AddFile and applyFound both lead to
// addFoundFile, which makes a new entry or passes an existing one to refreshIfChanged; both take
// the thumbnail from giveThumbnail. StartScan gives a thread a job with its own generation number,
// and the results come back with that number. They touch the entries only while the number is the
// current one and m_scanning is set, which is how StopScan can return without waiting for the
// thread.
qint32 storedSize(qint64 size)
{
    // Sizes above 2147483647 are stored as that value. A size from the disk has to pass through
    // here before it is compared with FileSize, or a larger file would look changed at every scan.
    return qint32(std::min<qint64>(size, std::numeric_limits<qint32>::max()));
}

} // namespace

TThumbnailOptions TThumbList::thumbnailOptions(bool readMetadata, qint32 minWidth,
                                               qint32 minHeight) const
{
    TThumbnailOptions options;
    options.readMetadata = readMetadata;
    options.fastResample = FastResample;
    options.minWidth = minWidth;
    options.minHeight = minHeight;
    return options;
}

// Gives the entry its thumbnail (or marks it as having none). False when the picture
// cannot be used; the caller then drops the entry.
bool TThumbList::makeThumbnail(TThumb &thumb, const QString &folder, qint32 minWidth,
                               qint32 minHeight, bool readMetadata,
                               const TThumbnailResult *prepared)
{
    thumb.Image = QImage();
    // The entry is kept, without a thumbnail and without a test of the minimum size.
    if (!IsDecodablePicture(thumb.FileName)) {
        thumb.NoPicture = true;
        return true;
    }
    thumb.NoPicture = false;
    const bool meta = readMetadata && (ReadIPTC || ReadEXIF);
    // A scan brings its result along, so nothing is decoded on the list's thread; AddFile passes
    // null and decodes here.
    const TThumbnailResult result =
        prepared
            ? *prepared
            : MakeThumbnail(folder + thumb.FileName, thumbnailOptions(meta, minWidth, minHeight));
    if (result.tooLarge) {
        // Kept as a picture without a thumbnail: its icon shows instead.
        thumb.NoPicture = true;
        thumb.Width = result.width;
        thumb.Height = result.height;
        if (meta && result.metadata)
            ApplyMetadata(thumb, *result.metadata, ReadIPTC, ReadEXIF, Regional);
        // With a minimum of 800 x 600, a picture of 700 x 900 is refused here as well; a minimum
        // of 0 x 0 lets unknown dimensions pass.
        return result.width >= minWidth && result.height >= minHeight;
    }
    if (result.width < minWidth || result.height < minHeight || !result.ok)
        return false;
    thumb.Width = result.width;
    thumb.Height = result.height;
    thumb.Image = result.image;
    if (meta && result.metadata)
        ApplyMetadata(thumb, *result.metadata, ReadIPTC, ReadEXIF, Regional);
    return true;
}

bool TThumbList::giveThumbnail(TThumb &thumb, const QString &folder, qint32 minWidth,
                               qint32 minHeight, bool readMetadata,
                               const TThumbnailResult *prepared)
{
    if (thumb.Kind == fkPicture)
        return makeThumbnail(thumb, folder, minWidth, minHeight, readMetadata, prepared);
    // Sounds, videos and other files show an icon instead.
    thumb.Image = QImage();
    thumb.NoPicture = true;
    return true;
}

// Returns the entry's index, or -1 when the file is of no listed kind or its picture is refused.
// For a name already listed, origin, comment and minimum size are ignored.
int TThumbList::addFoundFile(const QString &folder, const TDirEntry &entry, const QString &origin,
                             const QString &comment, qint32 minWidth, qint32 minHeight,
                             const TThumbnailResult *prepared)
{
    const int existing = UniqueNames ? IndexOf(entry.name) : -1;
    if (existing >= 0)
        return refreshIfChanged(existing, folder, entry, prepared);

    auto thumb = std::make_unique<TThumb>(this);
    thumb->FileName = entry.name;
    thumb->FileSize = storedSize(entry.size);
    thumb->FileDate = DateTimeToValue(entry.lastWrite);
    thumb->Origin = origin;
    thumb->Comment = comment;
    thumb->Kind = FileKind(entry.name);
    thumb->RecordNo = 0;
    // The kind is tested first so that a file that is not listed costs no decoding.
    if (thumb->Kind == fkNone ||
        !giveThumbnail(*thumb, folder, minWidth, minHeight, true, prepared))
        return -1;

    // AddThumb may take the entry out of the unique_ptr, so its address is noted before the call.
    // It stays valid if the entry is refused too, because `thumb` then owns it until the return.
    TThumb *stored = thumb.get();
    const int index = AddThumb(thumb);
    notify(tnNewFile, index);
    if (stored->RecordNo > 0)
        stored->Image = QImage();
    return index;
}

// Size alone decides whether the file changed; the date is stored anew but not compared. The index
// is returned whether or not anything was refreshed.
int TThumbList::refreshIfChanged(int index, const QString &folder, const TDirEntry &entry,
                                 const TThumbnailResult *prepared)
{
    TThumb &thumb = *m_entries[index];
    // Another process may have made this thumbnail anew already, or written texts that
    // the new record must keep.
    takeInForeignRecords(nullptr);
    if (thumb.FileName != entry.name) {
        // Found in another letter case: the entry takes the file's own name for good.
        renameEntry(thumb, entry.name);
        // Only the name differs, so the record is rewritten without decoding. With a different
        // size the new name goes into the record stored further down.
        if (thumb.FileSize == storedSize(entry.size)) {
            UpdateThumb(thumb);
            return index;
        }
    }
    // Compared only after the foreign records were taken in: if another process has already stored
    // the new size, no work is left.
    if (thumb.FileSize == storedSize(entry.size))
        return index;
    const TFileKind kind = FileKind(entry.name);
    if (kind == fkNone)
        return index; // keeps its place and its old record
    // A changed picture that cannot be decoded now (written at this moment, no memory left
    // for decoding) keeps its entry, its texts and its old record: the next scan tries
    // again. Dropping it would lose the texts for good.
    TThumb changed;
    // makeThumbnail clears Image before it decodes, so it works on a scratch entry with the two
    // fields it reads, and a failure leaves the listed entry untouched.
    changed.FileName = thumb.FileName;
    changed.Kind = kind;
    // No minimum size, so a picture that has shrunk is not refused, and no metadata, so the entry
    // keeps its texts.
    if (!giveThumbnail(changed, folder, 0, 0, false, prepared))
        return index;
    thumb.Kind = kind;
    thumb.FileSize = storedSize(entry.size);
    thumb.FileDate = DateTimeToValue(entry.lastWrite);
    thumb.Image = changed.Image;
    thumb.NoPicture = changed.NoPicture;
    // When there is neither a thumbnail nor a known width, the old dimensions stay instead of
    // being overwritten with nothing.
    if (!changed.NoPicture || changed.Width > 0) {
        thumb.Width = changed.Width;
        thumb.Height = changed.Height;
    }
    // The record is written while the new image is still in the entry; only then may releaseImage
    // drop it.
    storeRecord(thumb);
    releaseImage(thumb);
    notify(tnUpdateFile, index);
    return index;
}

int TThumbList::AddFile(const QString &path, const QString &origin, const QString &comment,
                        qint32 minWidth, qint32 minHeight)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (!info.isFile())
        return -1;
    const TDirEntry entry{info.fileName(), info.size(), info.lastModified()};
    try {
        // The folder must end in a separator, because makeThumbnail joins folder and name
        // directly.
        return addFoundFile(IncludeBackslash(info.absolutePath()), entry, origin, comment, minWidth,
                            minHeight, nullptr);
    } catch (const TStoreDamaged &) {
        return -1;
    }
}

// When decoding fails the old width and height stay, and UpdateThumb is called all the same. Here
// readMetadata alone decides about the texts; ReadIPTC and ReadEXIF are not consulted.
void TThumbList::RefreshThumb(TThumb &thumb, bool readMetadata, const QString &filePath)
{
    const QString path = filePath.isEmpty() ? m_folder + thumb.FileName : filePath;
    // A name from a record could hold a path and lead out of the folder, so it must be a plain
    // name unless the caller gave the path.
    if (thumb.Kind == fkPicture && (!filePath.isEmpty() || IsPlainFileName(thumb.FileName)) &&
        QFile::exists(path)) {
        thumb.Image = QImage();
        const TThumbnailResult result = MakeThumbnail(path, thumbnailOptions(readMetadata, 0, 0));
        if (result.ok) {
            thumb.Width = result.width;
            thumb.Height = result.height;
            thumb.Image = result.image;
            if (readMetadata && result.metadata)
                ApplyMetadata(thumb, *result.metadata, true, true, Regional);
        }
    }
    UpdateThumb(thumb);
}

// --- scanning --------------------------------------------------------------------------

void TThumbList::StartScan(const QString &folder)
{
    // Ends a running scan first, so listeners get its tnEndDirScan before the new tnStartDirScan.
    StopScan();
    TScanDirectoryThread::ReapDetached();
    m_scanSkipped.clear();
    m_unreachableFiles.clear();
    TScanDirectoryThread::Job job;
    job.mailbox = m_mailbox;
    job.generation = ++m_scanGeneration;
    job.folder = IncludeBackslash(QDir::fromNativeSeparators(folder));
    job.extensions = m_extensions;
    // The thread gets a copy of the names and sizes and so need not read m_entries, which belongs
    // to the list's thread.
    for (const auto &thumb : m_entries)
        job.knownSizes.insert(thumb->FileName, thumb->FileSize);
    job.options = thumbnailOptions(ReadIPTC || ReadEXIF, 0, 0);
    job.makeThumbnail = ScanThumbnailMaker;
    job.workers = ScanWorkers;
    job.reportProgress = bool(OnProgress);
    job.handOverSlots = m_handOverSlots;

    auto *thread = new TScanDirectoryThread(std::move(job));
    // With `this` as context the lambda runs on the list's thread, where m_scanThreads may be
    // changed. It is connected before start() so that a very short scan cannot finish unnoticed.
    connect(thread, &QThread::finished, this, [this, thread] {
        std::erase(m_scanThreads, thread);
        thread->deleteLater();
    });
    m_scanThreads.push_back(thread);
    m_scanning = true;
    thread->start();
    notify(tnStartDirScan, -1);
}

void TThumbList::StopScan()
{
    if (!m_scanning)
        return;
    // Threads of earlier scans that are still finishing are in this list too; asking them again
    // changes nothing.
    for (TScanDirectoryThread *thread : m_scanThreads)
        thread->requestStop();
    // Everything the stopped scan still sends is dropped from here on.
    ++m_scanGeneration;
    endScan();
}

void TThumbList::endScan()
{
    // Cleared before the callbacks, so a listener that calls StopScan from one of them returns at
    // once instead of ending the scan twice.
    m_scanning = false;
    if (OnProgress)
        OnProgress(100);
    notify(tnEndDirScan, -1);
}

void TThumbList::applyProgress(quint64 generation, int percent)
{
    // The slot is given back before the generation is checked: results of a stopped scan hold
    // slots too, and a thread waiting for one would otherwise stay blocked.
    m_handOverSlots->release();
    if (generation == m_scanGeneration && m_scanning && OnProgress)
        OnProgress(percent);
}

void TThumbList::applyFound(quint64 generation, const FoundFile &found)
{
    m_handOverSlots->release();
    if (generation != m_scanGeneration || !m_scanning)
        return;
    // A picture too large to decode is noted here and still gets an entry, shown by its icon.
    if (found.thumbnail && !found.thumbnail->ok)
        m_scanSkipped.append({found.entry.name, found.thumbnail->error});
    // An error while adding one file leaves the scan going with the next.
    try {
        addFoundFile(m_folder, found.entry, m_folder, QString(), 0, 0,
                     found.thumbnail ? &*found.thumbnail : nullptr);
    } catch (const std::exception &) {
    }
}

void TThumbList::applyScanEnd(quint64 generation, const QList<QByteArray> &unreachable)
{
    if (generation != m_scanGeneration || !m_scanning)
        return;
    // Set before endScan so that a listener can read the names when tnEndDirScan arrives.
    m_unreachableFiles = unreachable;
    endScan();
}
