#include "benchsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace Bench {

double medianSeconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

void printRow(const QString &what, double value, const QString &unit, const QString &note)
{
    QTextStream out(stdout);
    out << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(12) << Qt::right
        << QString::number(value, 'f', 3) << qSetFieldWidth(0) << ' ' << unit;
    if (!note.isEmpty())
        out << "   " << note;
    out << Qt::endl;
}

} // namespace Bench
