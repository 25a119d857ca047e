#pragma once

#include <QByteArray>
#include <QSettings>

// The settings file's text in the INI dialect QSettings itself reads and writes on Linux
// (sections from the first part of a key, %-escaped key characters, quoted and
// backslash-escaped values, comma lists, "@" type tags, UTF-8), so that QSettings reads
// what is written here exactly as if it had written it.
namespace SettingsIni {

QByteArray Write(const QSettings::SettingsMap &map);

} // namespace SettingsIni
