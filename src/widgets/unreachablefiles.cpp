/*
 * Builds one translated text from a folder and a list of raw names, escaping each name first, and
 * leaves showing it to the caller.
 */
#include "widgets/unreachablefiles.h"

#include "i18n/babylon.h"
#include "platform/rawnames.h"

#include <QDir>
#include <QStringList>

using namespace Qt::StringLiterals;

QString UnreachableFilesMessage(const QString &folder, const QList<QByteArray> &names)
{
    QStringList escaped;
    for (const QByteArray &name : names)
        escaped.append(EscapedRawName(name));
    // The arguments stand in the order of the two placeholders, folder first, then the names.
    return FormatMessage(Translate(u"UnreachableFiles"_s,
                                   u"Die Namen dieser Dateien in %s kann das Programm nicht "
                                   u"lesen; sie werden nicht angezeigt:\n\n%s"_s),
                         {QDir::toNativeSeparators(folder), escaped.join(u'\n')});
}
