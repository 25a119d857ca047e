#pragma once

#include "startup/settings.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Runs the program the tests were built with (KVP_PROGRAM) without a display and in German
// regional settings.
namespace RunProgram {

struct Run {
    int exitCode = -1; // -1: crashed, killed or did not end in time
    QString errors;
};

// The program's language. German: no choice made, so the German regional settings decide;
// English: the user chose the language file the build puts in the program's "Languages"
// folder, as the language menu stores it.
enum class Language { German, English };

// Settings of the program's own for each language, so that the user's choice on this
// machine cannot decide the language of a test.
inline QString settingsFolder(Language language)
{
    using namespace Qt::StringLiterals;
    static std::unique_ptr<QTemporaryDir> folders[2];
    std::unique_ptr<QTemporaryDir> &folder = folders[int(language)];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        if (language == Language::English) {
            const QString file =
                QFileInfo(QStringLiteral(KVP_PROGRAM)).absolutePath() + u"/Languages/english.lng"_s;
            QSettings settings(
                folder->filePath(SettingsOrganization + u'/' + SettingsApplication + u".conf"_s),
                QSettings::IniFormat);
            settings.setValue(u"Global/Language"_s, file);
        }
    }
    return folder->path();
}

// Makes the program run in `language`; the regional settings are left as they are.
inline void chooseLanguage(QProcessEnvironment &env, Language language)
{
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder(language));
}

inline Run runProgram(const QStringList &arguments, QString *output = nullptr,
                      Language language = Language::English)
{
    using namespace Qt::StringLiterals;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"de_DE.UTF-8"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    chooseLanguage(env, language);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KVP_PROGRAM), arguments);
    process.waitForFinished(300000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace RunProgram
