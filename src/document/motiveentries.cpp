#include "document/motiveentries.h"

#include "common/folderpath.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

// A motive whose picture cannot be decoded still takes its place in the grid.
std::unique_ptr<TThumb> placeholderEntry(const QFileInfo &info)
{
    auto thumb = std::make_unique<TThumb>();
    thumb->FileName = info.fileName();
    thumb->FileSize = qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max()));
    thumb->Kind = fkPicture;
    thumb->NoPicture = true;
    return thumb;
}

} // namespace

TMotiveEntryMaker::TMotiveEntryMaker()
{
    // Motives may repeat a name (one picture twice, or the same name in two folders).
    m_made.UniqueNames = false;
    m_made.FastResample = false;
    // A project may name pictures that are gone: their records keep their texts.
    m_folderLibrary.DropVanished = false;
}

std::unique_ptr<TThumb> TMotiveEntryMaker::make(const QString &path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString folder = IncludeBackslash(info.absolutePath());
    if (!info.isFile()) {
        // Gone: the motive keeps its place and the texts its folder still keeps for it.
        auto missing = placeholderEntry(info);
        if (!m_missingTexts.contains(folder))
            m_missingTexts.insert(folder, ReadLibraryTexts(folder));
        if (const TLibraryTexts *texts =
                FindLibraryTexts(m_missingTexts.value(folder), info.fileName())) {
            missing->Title = texts->title;
            if (!texts->description.isEmpty())
                missing->Description = texts->description;
        }
        missing->Missing = true;
        return missing;
    }
    if (folder != m_folderLibrary.Folder())
        m_folderLibrary.OpenFolder(folder, false, nullptr, false);
    TThumb *stored = m_folderLibrary.Thumbs(m_folderLibrary.IndexOf(info.fileName()));
    if (stored && stored->Kind == fkPicture) {
        stored->LoadThumbnail();
        auto copy = stored->Clone(nullptr);
        copy->FileName = info.fileName();
        return copy;
    }
    const int made = m_made.AddFile(info.absoluteFilePath(), folder, QString());
    if (made >= 0)
        return m_made.Take(made);
    return placeholderEntry(info);
}
