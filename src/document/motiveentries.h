#pragma once

#include "thumbs/librarytexts.h"
#include "thumbs/thumblist.h"

#include <memory>
#include <vector>

// Makes the grid entries of motives: the thumbnail and texts the picture's folder library
// keeps for it, else a thumbnail made from the picture (with its IPTC and EXIF texts),
// else a placeholder that still takes the motive's place. Pictures of one folder in a row
// open its library once; libraries are only read here.
class TMotiveEntryMaker {
public:
    TMotiveEntryMaker();
    std::unique_ptr<TThumb> make(const QString &path);
    // An entry that holds a motive's place until it is made: the picture's name, and
    // whether the picture is gone.
    static std::unique_ptr<TThumb> placeholder(const QString &path);

private:
    // The library of the folder, opened once: the last few folders stay open, for
    // projects whose motives alternate between folders.
    TThumbList &folderLibrary(const QString &folder);

    std::vector<std::unique_ptr<TThumbList>> m_libraries; // the most recent first
    TThumbList m_made{true};
    // The texts of the folders of missing pictures, read once per folder.
    QHash<QString, QHash<QString, TLibraryTexts>> m_missingTexts;
};
