#pragma once

#include <QByteArray>
#include <QString>

// Text files and library strings stay byte-compatible with files made on Windows:
// they are written in Windows-1252 whenever every character fits, and in UTF-8
// otherwise so that no character is ever lost.
namespace TextCodec {

// Valid UTF-8 holding non-ASCII bytes is read as UTF-8, anything else as Windows-1252.
QString decode(const QByteArray &bytes);

// Windows-1252 when every character fits, UTF-8 otherwise.
QByteArray encode(const QString &text);

QString fromWindows1252(const QByteArray &bytes);

// Returns false (and leaves *out unspecified) when a character has no Windows-1252 byte.
bool toWindows1252(const QString &text, QByteArray *out);

} // namespace TextCodec
