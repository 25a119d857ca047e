#include "printshop/ghostscriptprofiles.h"

#include "i18n/babylon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Beside the library folder of the installation, else where Debian keeps them.
QString ghostscriptsProfiles(const QString &definitions)
{
    const QString installed = QFileInfo(definitions).dir().filePath(u"../iccprofiles"_s);
    for (const QString &folder : {installed, u"/usr/share/color/icc/ghostscript"_s}) {
        if (QFileInfo(QDir(folder).filePath(u"default_rgb.icc"_s)).isFile())
            return QDir(folder).canonicalPath();
    }
    return {};
}

} // namespace

QString OutputProfileIn(const QString &folder)
{
    return QDir(folder).filePath(u"default_cmyk.icc"_s);
}

QString MakeGhostscriptProfiles(const QString &definitions, const QString &outputProfile,
                                const QString &folder)
{
    const QString source = ghostscriptsProfiles(definitions);
    if (source.isEmpty())
        return Translate(u"PrintShopNoGhostscriptProfiles"_s,
                         u"Ghostscript ist ohne seine Farbprofile installiert."_s);
    bool copied = QDir().mkpath(folder);
    const QDir from(source);
    for (const QString &name : from.entryList({u"*.icc"_s}, QDir::Files)) {
        if (name != u"default_cmyk.icc"_s)
            copied = copied && QFile::copy(from.filePath(name), QDir(folder).filePath(name));
    }
    copied = copied && QFile::copy(outputProfile, OutputProfileIn(folder));
    if (!copied)
        return FormatMessage(Translate(u"PrintShopWorkFile"_s,
                                       u"Eine Arbeitsdatei kann nicht geschrieben werden (%s)."_s),
                             {QDir::toNativeSeparators(folder)});
    return {};
}
