#include "document/motiveentries.h"

#include "common/folderpath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// A motive whose picture cannot be decoded still takes its place in the grid.
std::unique_ptr<TThumb> undecodedEntry(const QFileInfo &info)
{
    auto thumb = std::make_unique<TThumb>();
    thumb->FileName = info.fileName();
    thumb->FileSize = qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max()));
    thumb->Kind = fkPicture;
    thumb->NoPicture = true;
    return thumb;
}

constexpr std::size_t kOpenLibraries = 8;

} // namespace

TMotiveEntryMaker::TMotiveEntryMaker()
{
    // Motives may repeat a name (one picture twice, or the same name in two folders).
    m_made.UniqueNames = false;
    m_made.FastResample = false;
}

std::unique_ptr<TThumb> TMotiveEntryMaker::placeholder(const QString &path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    auto thumb = std::make_unique<TThumb>();
    thumb->FileName = info.fileName();
    thumb->Kind = fkPicture;
    thumb->Missing = !info.isFile();
    return thumb;
}

TThumbList &TMotiveEntryMaker::folderLibrary(const QString &folder)
{
    const auto open =
        std::find_if(m_libraries.begin(), m_libraries.end(),
                     [&](const auto &library) { return library->Folder() == folder; });
    if (open != m_libraries.end()) {
        std::rotate(m_libraries.begin(), open, open + 1);
        return *m_libraries.front();
    }
    if (m_libraries.size() >= kOpenLibraries)
        m_libraries.pop_back();
    auto library = std::make_unique<TThumbList>();
    // A project may name pictures that are gone: their records keep their texts.
    library->DropVanished = false;
    library->OpenFolder(folder, false, nullptr, false);
    m_libraries.insert(m_libraries.begin(), std::move(library));
    return *m_libraries.front();
}

std::unique_ptr<TThumb> TMotiveEntryMaker::make(const QString &path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString folder = IncludeBackslash(info.absolutePath());
    if (!info.isFile()) {
        // Gone: the motive keeps its place and the texts its folder still keeps for it.
        auto missing = undecodedEntry(info);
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
    TThumbList &library = folderLibrary(folder);
    TThumb *stored = library.Thumbs(library.IndexOf(info.fileName()));
    if (stored && stored->Kind == fkPicture) {
        stored->LoadThumbnail();
        auto copy = stored->Clone(nullptr);
        copy->FileName = info.fileName();
        return copy;
    }
    const int made = m_made.AddFile(info.absoluteFilePath(), folder, QString());
    if (made >= 0)
        return m_made.Take(made);
    return undecodedEntry(info);
}
