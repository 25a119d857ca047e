#include "platform/filetypes.h"

#include "common/safewrite.h"

#include "platform/xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString kDefaultApplications = u"Default Applications"_s;
const QString kAddedAssociations = u"Added Associations"_s;

QString typeId(const QString &typeName)
{
    return typeName.toLower().replace(QRegularExpression(u"[^a-z0-9]+"_s), u"-"_s);
}

QString extensionId(const QString &extension)
{
    return QString(extension).remove(u'.').toLower();
}

QString mimePackagesDir()
{
    return XdgDataHome() + u"/mime/packages/"_s;
}

QString globPackagePath(const QString &extension, const QString &typeName)
{
    return mimePackagesDir() + typeId(typeName) + u'-' + extensionId(extension) + u".xml"_s;
}

QString mimeAppsListPath()
{
    return XdgConfigHome() + u"/mimeapps.list"_s;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteFileSafely(path, contents).ok;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A desktop-entry Exec argument: quoted, with the characters the format reserves escaped.
QString execArgument(const QString &path)
{
    QString escaped;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'"' + escaped.replace(u"%"_s, u"%%"_s) + u'"';
}

// The desktop databases are caches; without their tools the files still take effect
// the next time the desktop rebuilds them.
void refreshCache(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.start(program, {folder});
    process.waitForFinished(5000);
}

// mimeapps.list, edited line by line so that everything else in it stays as it is.
class MimeAppsList {
public:
    explicit MimeAppsList(const QString &path) : m_path(path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_lines = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    QStringList applications(const QString &section, const QString &mimeType) const
    {
        const qsizetype line = find(section, mimeType);
        if (line < 0)
            return {};
        const QString value = m_lines.at(line).mid(m_lines.at(line).indexOf(u'=') + 1);
        return value.split(u';', Qt::SkipEmptyParts);
    }

    void setApplications(const QString &section, const QString &mimeType, const QStringList &apps)
    {
        const QString entry = mimeType + u'=' + apps.join(u';') + u';';
        const qsizetype line = find(section, mimeType);
        if (line >= 0) {
            m_lines[line] = entry;
            return;
        }
        qsizetype header = m_lines.indexOf(u'[' + section + u']');
        if (header < 0) {
            if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
                m_lines.append(QString());
            m_lines.append(u'[' + section + u']');
            header = m_lines.size() - 1;
        }
        m_lines.insert(header + 1, entry);
    }

    bool save() const { return writeFile(m_path, (m_lines.join(u'\n') + u'\n').toUtf8()); }

private:
    qsizetype find(const QString &section, const QString &mimeType) const
    {
        bool inSection = false;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString line = m_lines.at(i).trimmed();
            if (line.startsWith(u'[')) {
                inSection = line == u'[' + section + u']';
            } else if (inSection && line.section(u'=', 0, 0).trimmed() == mimeType) {
                return i;
            }
        }
        return -1;
    }

    QString m_path;
    QStringList m_lines;
};

} // namespace

QString MimeTypeForFileType(const QString &typeName)
{
    return u"application/x-"_s + typeId(typeName);
}

QString DesktopIdForFileType(const QString &typeName)
{
    return typeId(typeName) + u".desktop"_s;
}

bool IsFileTypeRegistered(const QString &extension, const QString &typeName)
{
    if (!QFile::exists(globPackagePath(extension, typeName)))
        return false;
    const QStringList defaults =
        MimeAppsList(mimeAppsListPath())
            .applications(kDefaultApplications, MimeTypeForFileType(typeName));
    return !defaults.isEmpty() && defaults.first() == DesktopIdForFileType(typeName);
}

bool RegisterFileType(const QString &typeName, const QString &description,
                      const QString &programPath)
{
    const QString mimeType = MimeTypeForFileType(typeName);
    const QString typePackage =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        u"<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        u"  <mime-type type=\""_s +
        mimeType + u"\">\n    <comment>"_s + xmlEscaped(description) +
        u"</comment>\n  </mime-type>\n</mime-info>\n"_s;
    if (!writeFile(mimePackagesDir() + typeId(typeName) + u".xml"_s, typePackage.toUtf8()))
        return false;

    // The icon lies beside the program under the type's id; it goes into the user's icon
    // theme folder, so that the desktop menu and file managers show it.
    QString iconKey;
    const QString icon =
        QFileInfo(programPath).absolutePath() + u'/' + typeId(typeName) + u".png"_s;
    if (QFileInfo::exists(icon)) {
        const QString themeIcon =
            XdgDataHome() + u"/icons/hicolor/256x256/apps/"_s + typeId(typeName) + u".png"_s;
        QDir().mkpath(QFileInfo(themeIcon).absolutePath());
        QFile::remove(themeIcon);
        if (QFile::copy(icon, themeIcon))
            iconKey = u"Icon="_s + typeId(typeName) + u'\n';
    }

    const QString command = execArgument(programPath) + u" %f"_s;
    const QString desktopEntry = u"[Desktop Entry]\n"
                                 u"Type=Application\n"
                                 u"Name="_s +
                                 typeName + u"\nComment="_s + description + u"\nExec="_s + command +
                                 u"\n"_s + iconKey + u"MimeType="_s + mimeType +
                                 u";\n"
                                 u"Categories=Graphics;Photography;\n"
                                 u"Terminal=false\n"
                                 u"Actions=Preview;\n"
                                 u"\n"
                                 u"[Desktop Action Preview]\n"
                                 u"Name=Preview\n"
                                 u"Exec="_s +
                                 command + u'\n';
    const QString applications = XdgDataHome() + u"/applications"_s;
    if (!writeFile(applications + u'/' + DesktopIdForFileType(typeName), desktopEntry.toUtf8()))
        return false;
    refreshCache(u"update-desktop-database"_s, applications);
    return true;
}

bool AssociateExtension(const QString &extension, const QString &typeName)
{
    const QString mimeType = MimeTypeForFileType(typeName);
    const QString globPackage =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        u"<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        u"  <mime-type type=\""_s +
        mimeType + u"\">\n    <glob pattern=\"*"_s + xmlEscaped(extension) +
        u"\"/>\n  </mime-type>\n</mime-info>\n"_s;
    if (!writeFile(globPackagePath(extension, typeName), globPackage.toUtf8()))
        return false;
    refreshCache(u"update-mime-database"_s, XdgDataHome() + u"/mime"_s);

    // The program becomes the default; an application that was the default before stays
    // listed behind it, so it remains the fallback and keeps its place in "Open with".
    const QString ours = DesktopIdForFileType(typeName);
    MimeAppsList list(mimeAppsListPath());
    for (const QString &section : {kDefaultApplications, kAddedAssociations}) {
        QStringList apps = list.applications(section, mimeType);
        apps.removeAll(ours);
        apps.prepend(ours);
        list.setApplications(section, mimeType, apps);
    }
    return list.save();
}

void EnsureFileTypeRegistered(const QString &extension, const QString &typeName,
                              const QString &description, const QString &programPath)
{
    if (IsFileTypeRegistered(extension, typeName))
        return;
    // Failures are left for the next start to try again.
    RegisterFileType(typeName, description, programPath);
    AssociateExtension(extension, typeName);
}
