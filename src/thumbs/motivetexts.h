#pragma once

#include <QString>
#include <QStringList>

// Writes a motive's title and description into the thumbnail library of the picture's
// folder, where the motive grid finds them the next time the project opens. A picture the
// library does not hold yet gets its entry first. An empty or blank description clears the
// stored one. False when the folder keeps no library (a read-only medium).
bool StoreMotiveTexts(const QString &picturePath, const QString &title,
                      const QStringList &description);
