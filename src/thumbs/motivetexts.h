#pragma once

#include <QString>
#include <QStringList>

// Where StoreMotiveTexts put a motive's texts.
struct TStoredTexts {
    enum class Where {
        Library, // the folder's library (or this user's library for a folder it cannot write)
        // Another program keeps the folder's library locked: the texts wait in this user's
        // library for the folder, which gives them to the folder's library the next time
        // it is opened for writing.
        Pending,
        // The folder's library could not take them (its disk is full): they are kept in
        // this user's library for the folder, which gives them to the folder's library
        // the next time it is opened for writing and can take them.
        UserLibrary,
        Nowhere, // only a temporary library, or no room in either library
    };
    Where where = Where::Nowhere;
    qint64 lockHolder = 0; // Pending: the process keeping the lock, 0 when not known
    QString keptIn;        // Pending, UserLibrary: the file of this user's library

    explicit operator bool() const { return where == Where::Library; }
};

// Writes a motive's title and description into the thumbnail library of the picture's
// folder (or this user's library for a folder the user cannot write), where the motive
// grid finds them the next time the project opens. A picture the library does not hold
// yet gets its entry first. An empty or blank description clears the stored one.
TStoredTexts StoreMotiveTexts(const QString &picturePath, const QString &title,
                              const QStringList &description);

// Gives texts that wait in this user's library for the folder to the folder's library;
// true when none wait any more.
bool StorePendingTexts(const QString &folder);
