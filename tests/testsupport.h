#pragma once

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

// Shared helpers for the test executables.
namespace TestSupport {

inline QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

inline QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QString fixture(const QString &name)
{
    return QStringLiteral(KVP_SOURCE_FIXTURE_DIR "/") + name;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file and folder under `root` with its size and time, to see that nothing changed.
inline QStringList treeState(const QString &root)
{
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    state.sort();
    return state;
}

// A window's title as the desktop shows it: "*" at the placeholder while modified.
template<typename Window> QString ShownTitle(const Window &window)
{
    return window.windowTitle().replace(
        QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

} // namespace TestSupport
