/*
 * Turns typed paper sizes into QPageSize values, and those back into text or millimetres.
 * ParsePaperSize tries the named papers first and then a width-by-height pattern, whose result
 * goes through CustomPaperSize. Width and height keep the order they were given in; only
 * PaperMillimetres swaps them, for landscape.
 */
#include "render/papersizes.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QList<QPageSize::PageSizeId> NamedPaperSizes()
{
    return {QPageSize::A5,     QPageSize::A4,    QPageSize::A3,     QPageSize::A2,
            QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid};
}

std::optional<QPageSize> ParsePaperSize(const QString &text)
{
    const QString wanted = text.trimmed();
    for (const QPageSize::PageSizeId id : NamedPaperSizes()) {
        if (wanted.compare(QPageSize::key(id), Qt::CaseInsensitive) == 0 ||
            wanted.compare(QPageSize::name(id), Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    }
    // Both ends are anchored and no sign is accepted, so "-5x10" or "300x300cm" gives nothing,
    // while "0x300" still matches.
    static const QRegularExpression custom(
        uR"(^(\d+(?:\.\d+)?)\s*[x×]\s*(\d+(?:\.\d+)?)\s*(?:mm)?$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = custom.match(wanted);
    if (!match.hasMatch())
        return std::nullopt;
    return CustomPaperSize(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
}

QPageSize CustomPaperSize(QSizeF millimetres)
{
    // The C locale keeps this name the same in every language: 300 by 300 gives "300x300mm", which
    // ParsePaperSize can read back.
    const QString name = QLocale::c().toString(millimetres.width(), 'g', 6) + u'x' +
                         QLocale::c().toString(millimetres.height(), 'g', 6) + u"mm"_s;
    return QPageSize(millimetres, QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

QString PaperSizeName(const QPageSize &paper)
{
    if (paper.id() != QPageSize::Custom)
        return QPageSize::name(paper.id());
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const QLocale locale;
    return locale.toString(mm.width(), 'g', 6) + u" × "_s + locale.toString(mm.height(), 'g', 6) +
           u" mm"_s;
}

QSizeF PaperMillimetres(const QPageSize &paper, bool landscape)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return landscape ? mm.transposed() : mm;
}
