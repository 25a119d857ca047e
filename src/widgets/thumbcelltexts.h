#pragma once

#include <QString>

class QFontMetrics;

// The file size as a thumbnail cell writes it: bytes below 1024, else whole kilobytes.
QString ThumbFileSizeText(qint64 bytes);
// A text that fits: one that is `width` - 2 pixels wide or wider loses characters from its
// end, with "..." appended, until it is narrower or nothing of it is left.
QString ShortenToWidth(const QString &text, const QFontMetrics &metrics, int width);
