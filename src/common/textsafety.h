#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Texts from outside (calendar files, rules files, projects, libraries, file names) are
// drawn and printed as they read: no character of theirs may change how its neighbours
// show.

// Without the characters that embed, override or isolate a direction (U+202A-U+202E,
// U+2066-U+2069): "gpj.exe" behind a right-to-left override would show as "exe.jpg".
// Right-to-left scripts themselves show as they are written.
QString WithoutDirectionControls(const QString &text);
bool IsDirectionControl(QChar c);

// UTF-8 text for a terminal: control characters other than line feed and tab (C0, DEL,
// C1) as \xNN or \u00NN, so that a name cannot move the cursor, clear the screen or
// change colours.
QByteArray EscapedForTerminal(QByteArrayView utf8);
