#pragma once

#include <QString>
#include <QStringList>

// Writes a motive's title and description into the thumbnail library of the picture's
// folder (or this user's library for a folder the user cannot write), where the motive
// grid finds them the next time the project opens. A picture the library does not hold
// yet gets its entry first. An empty or blank description clears the stored one. False
// when nothing could store them (only a temporary library, a full disk).
bool StoreMotiveTexts(const QString &picturePath, const QString &title,
                      const QStringList &description);
