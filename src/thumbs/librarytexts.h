#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The library file in each picture folder.
inline const QString LibraryFileName = QStringLiteral("Thumbs.Lib");

// The path of a folder's thumbnail library: "Thumbs.Lib", or the library in another
// letter case (written on a CD or a FAT card); "Thumbs.Lib" when there is none.
QString LibraryPathIn(const QString &folder);

// What a folder's thumbnail library keeps for one picture.
struct TLibraryTexts {
    QString title;
    QStringList description;
};

// The texts of every picture a folder's library holds, together with those this user's
// library for the folder holds (which win), by file name, read without
// changing anything: no record is deleted, no library is created or rewritten. Unreadable
// records are skipped; of two records of one file the later (newer) one counts.
// `busy` (if given) is set when another program kept a library locked longer than the
// reader waits: its texts are read as they were, and may miss what it writes; `holder` is
// that program's process id, 0 when not known.
struct TLibraryLock {
    bool busy = false;
    qint64 holder = 0;
};
QHash<QString, TLibraryTexts> ReadLibraryTexts(const QString &folder, TLibraryLock *lock = nullptr);

// The entry for a file: exactly that name, else the one name in another letter case.
const TLibraryTexts *FindLibraryTexts(const QHash<QString, TLibraryTexts> &texts,
                                      const QString &fileName);
