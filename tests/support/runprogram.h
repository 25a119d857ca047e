#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the program the tests were built with (KVP_PROGRAM) without a display and in German
// regional settings.
namespace RunProgram {

struct Run {
    int exitCode = -1; // -1: crashed, killed or did not end in time
    QString errors;
};

inline Run runProgram(const QStringList &arguments, QString *output = nullptr)
{
    using namespace Qt::StringLiterals;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"de_DE.UTF-8"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KVP_PROGRAM), arguments);
    process.waitForFinished(300000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace RunProgram
