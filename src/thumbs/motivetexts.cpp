#include "thumbs/motivetexts.h"

#include "thumbs/filesystem.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbrecord.h"
#include "thumbs/userlibrary.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Keeps the entry's texts in this user's library for the folder until the folder's own
// library can take them.
// Gives the file it kept them in, empty when it could not.
QString keepForLater(const QString &folder, const TThumb &thumb)
{
    const QString path = TUserLibraries::PathFor(folder);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    TFileSystem store(path);
    const bool kept = store.IsOpen() && !store.ReadOnly() &&
                      store.Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); });
    return kept ? path : QString();
}

} // namespace

TStoredTexts StoreMotiveTexts(const QString &picturePath, const QString &title,
                              const QStringList &description)
{
    const QFileInfo info(QDir::fromNativeSeparators(picturePath));
    TThumbList library;
    library.OpenFolder(info.absolutePath(), false, nullptr, false);
    if (library.TempStore())
        return {};
    int index = library.IndexOf(info.fileName());
    if (index < 0)
        index = library.AddFile(info.absoluteFilePath(), library.Folder(), QString());
    TThumb *thumb = library.Thumbs(index);
    if (!thumb)
        return {};
    thumb->LoadThumbnail();
    thumb->Title = title;
    // A description cleared in the dialog is cleared here too.
    if (description.join(QString()).trimmed().isEmpty())
        thumb->Description.reset();
    else
        thumb->Description = description;
    library.UpdateThumb(*thumb);
    if (thumb->RecordNo > 0)
        return {TStoredTexts::Where::Library, 0, {}};
    // The folder's own library was open for writing and did not take them: locked by
    // another program, or its disk is full.
    if (library.Place() != TThumbList::StorePlace::Folder)
        return {};
    const QString keptIn = keepForLater(library.Folder(), *thumb);
    if (keptIn.isEmpty())
        return {};
    const TFileSystem *store = library.Store();
    if (store && store->LockRefused())
        return {TStoredTexts::Where::Pending, store->LockHolder(), keptIn};
    return {TStoredTexts::Where::UserLibrary, 0, keptIn};
}

bool StorePendingTexts(const QString &folder)
{
    const QString path = TUserLibraries::PathFor(folder);
    if (path.isEmpty() || !QFile::exists(path))
        return true;
    TThumbList library;
    library.OpenFolder(folder, false, nullptr, false); // gives the texts back when it can
    return library.Place() != TThumbList::StorePlace::Folder || !QFile::exists(path);
}
