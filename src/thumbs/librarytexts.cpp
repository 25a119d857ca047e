/*
 * Gathers the titles and descriptions stored for a folder's pictures into one hash, opening the
 * stores read-only. The folder's library and then this user's library go into the same hash, so
 * order alone decides which text survives. Lookups then work on that hash without touching the
 * disk.
 */
#include "thumbs/librarytexts.h"

#include "common/folderpath.h"
#include "thumbs/filesystem.h"
#include "thumbs/thumb.h"
#include "thumbs/thumbrecord.h"
#include "thumbs/userlibrary.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

QString LibraryPathIn(const QString &folder)
{
    const QString path = IncludeBackslash(folder);
    const QString &name = LibraryFileName;
    if (QFile::exists(path + name))
        return path + name;
    // Name filters ignore case unless QDir::CaseSensitive is given, so this finds "THUMBS.LIB" on
    // a case-sensitive file system too.
    const QStringList names =
        QDir(path).entryList({name}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? path + name : path + names.first();
}

namespace {

void readTexts(const QString &libraryPath, QHash<QString, TLibraryTexts> &texts, TLibraryLock *lock)
{
    TFileSystem store(libraryPath, TFileSystem::Access::ReadOnly);
    if (!store.IsOpen())
        return;
    // Declared after the store, so it runs on leaving while the store still exists, after any
    // salvage. Without a refusal, *lock keeps what an earlier library reported.
    const auto noteLock = qScopeGuard([&] {
        if (lock && store.LockRefused())
            *lock = {true, store.LockHolder()};
    });
    TThumb thumb;
    const auto load = [&](TRecordReader &r) {
        thumb = TThumb();
        ReadThumbRecordInfo(r, thumb);
        // insert replaces an existing entry, so salvaging after a partial walk can safely meet the
        // same records again.
        if (!thumb.FileName.isEmpty())
            texts.insert(thumb.FileName, {thumb.Title, thumb.Description.value_or(QStringList())});
    };
    if (!store.ReadEach([&](qint32, TRecordReader &r) { load(r); }, [](qint32) {}))
        store.Salvage(load);
}

} // namespace

QHash<QString, TLibraryTexts> ReadLibraryTexts(const QString &folder, TLibraryLock *lock)
{
    QHash<QString, TLibraryTexts> texts;
    readTexts(LibraryPathIn(folder), texts, lock);
    // What this user wrote for a folder it could not write wins.
    const QString userLibrary = TUserLibraries::PathFor(folder);
    if (!userLibrary.isEmpty() && QFile::exists(userLibrary))
        readTexts(userLibrary, texts, lock);
    return texts;
}

// The pointer refers into texts and holds only until that hash is changed or destroyed.
const TLibraryTexts *FindLibraryTexts(const QHash<QString, TLibraryTexts> &texts,
                                      const QString &fileName)
{
    const auto exact = texts.constFind(fileName);
    if (exact != texts.cend())
        return &*exact;
    const TLibraryTexts *found = nullptr;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.key().compare(fileName, Qt::CaseInsensitive) == 0) {
            if (found)
                return nullptr; // ambiguous: "a.jpg" and "A.JPG" both, neither exact
            found = &*it;
        }
    }
    return found;
}
