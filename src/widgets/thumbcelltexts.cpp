#include "widgets/thumbcelltexts.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

QString ThumbFileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" Bytes"_s;
    return QString::number(bytes / 1024) + u" KB"_s;
}

QString ShortenToWidth(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) < width - 2)
        return text;
    // Halving the search keeps long names cheap; the result is the longest prefix that
    // fits, as shortening one character at a time would find.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + u"..."_s) < width - 2)
            low = mid;
        else
            high = mid - 1;
    }
    return low > 0 ? text.left(low) + u"..."_s : u"..."_s;
}
