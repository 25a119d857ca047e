/*
 * Runs poppler's command-line tools and turns their standard output into values a test can
 * compare: page count and page size are picked from the pdfinfo listing by pattern, the text comes
 * straight from pdftotext.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reading PDF files in tests through poppler's command-line tools.
namespace PdfTools {

inline QString poppler(const QString &tool, const QStringList &arguments)
{
    // A tool that cannot be started yields an empty string, which pages() turns into -1 and
    // landscape() into false.
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString infoField(const QString &pdf, const QString &field)
{
    const auto match =
        QRegularExpression(u"(?m)^"_qs + QRegularExpression::escape(field) + u":\\s+(.*)$"_qs)
            .match(poppler(u"pdfinfo"_qs, {pdf}));
    return match.captured(1).trimmed();
}

inline int pages(const QString &pdf)
{
    const QString count = infoField(pdf, u"Pages"_qs);
    return count.isEmpty() ? -1 : count.toInt();
}

// "595.28 x 841.89" (points), without the paper's name.
inline QString pageSize(const QString &pdf)
{
    const auto match =
        QRegularExpression(u"([0-9.]+ x [0-9.]+)"_qs).match(infoField(pdf, u"Page size"_qs));
    return match.captured(1);
}

inline bool landscape(const QString &pdf)
{
    const QStringList size = pageSize(pdf).split(u" x "_qs);
    return size.size() == 2 && size.at(0).toDouble() > size.at(1).toDouble();
}

inline QString text(const QString &pdf)
{
    return poppler(u"pdftotext"_qs, {pdf, u"-"_qs});
}

} // namespace PdfTools
