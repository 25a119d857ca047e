#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files and library strings stay byte-compatible with files made on Windows:
// they are written in Windows-1252 whenever every character fits, and in UTF-8
// otherwise so that no character is ever lost.
namespace TextCodec {

// Valid UTF-8 holding non-ASCII bytes is read as UTF-8, anything else as Windows-1252.
QString decode(QByteArrayView bytes);

// The lines of a text (ending with CR LF, LF or CR; no line after a final break), decoded
// by the rule of decode() and each cut to at most `maxLength` UTF-16 units, never inside
// a surrogate pair. A line is cut while it is read, so a huge line costs no more than the
// part that is kept. `cutLines`, when given, counts the lines that were cut.
QStringList decodeLines(const QByteArray &bytes, qsizetype maxLength,
                        qsizetype *cutLines = nullptr);

// `text` cut to at most `maxLength` UTF-16 units, one less where the cut would split a
// surrogate pair.
QString cutText(QString text, qsizetype maxLength);

// Windows-1252 when every character fits, UTF-8 otherwise.
QByteArray encode(const QString &text);

QString fromWindows1252(QByteArrayView bytes);

// Returns false (and leaves *out unspecified) when a character has no Windows-1252 byte.
bool toWindows1252(const QString &text, QByteArray *out);

} // namespace TextCodec
