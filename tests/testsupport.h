#pragma once

#include <QFile>
#include <QLocale>
#include <QString>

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

} // namespace TestSupport
