#include "platform/xdgfolders.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The base folder named by the variable when it is an absolute path, else the fallback
// below the home folder.
QString baseFolder(const char *variable, const QString &homeFallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + homeFallback;
}

} // namespace

QString XdgDataHome()
{
    return baseFolder("XDG_DATA_HOME", u".local/share"_s);
}

QString XdgConfigHome()
{
    return baseFolder("XDG_CONFIG_HOME", u".config"_s);
}
