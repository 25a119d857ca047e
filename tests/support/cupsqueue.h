#pragma once

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>

// A real CUPS queue for printing tests: the cups-pdf printer, which writes each job as a
// PDF. The scheduler is started when it is not running. CUPS keeps a copy of every job
// (the PDF the program sent, titled with the job's name) in its spool folder.
namespace CupsQueue {

inline const QString Name = QStringLiteral("KvpTestPdf");
inline const QString SpoolFolder = QStringLiteral("/var/spool/cups");

inline int run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

inline bool schedulerRunning()
{
    QString status;
    return run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status) == 0 &&
           status.contains(QStringLiteral("is running"));
}

// Makes the queue ready; returns why printing cannot be tested, or an empty string.
inline QString Ensure()
{
    for (const QString &tool :
         {QStringLiteral("cupsd"), QStringLiteral("lpadmin"), QStringLiteral("lpstat")}) {
        if (QStandardPaths::findExecutable(
                tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                .isEmpty())
            return QStringLiteral("CUPS is not installed (no %1)").arg(tool);
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
        return QStringLiteral("the cups-pdf printer driver is not installed");
    if (!schedulerRunning()) {
        run(QStringLiteral("/usr/sbin/cupsd"), {});
        QElapsedTimer waited;
        waited.start();
        while (!schedulerRunning() && waited.elapsed() < 10000)
            QThread::msleep(100);
        if (!schedulerRunning())
            return QStringLiteral("the CUPS scheduler does not start");
    }
    if (run(QStringLiteral("lpstat"), {QStringLiteral("-p"), Name}) != 0) {
        QString output;
        if (run(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), Name, QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                 QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                 QStringLiteral("TitlePref=1")},
                &output) != 0)
            return QStringLiteral("the cups-pdf queue cannot be made: %1").arg(output);
    }
    return {};
}

// A second cups-pdf queue that writes into a folder of its own: cups-pdf reads the
// configuration named after the queue's address ("cups-pdf:/kvp2").
inline const QString SecondName = QStringLiteral("KvpTestPdf2");
inline const QString SecondFolder = QStringLiteral("/tmp/kvp-test-pdf2");

inline QString EnsureSecond()
{
    const QString problem = Ensure();
    if (!problem.isEmpty())
        return problem;
    QFile config(QStringLiteral("/etc/cups/cups-pdf-kvp2.conf"));
    if (!config.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(config.fileName());
    config.write("Out " + SecondFolder.toUtf8() + "\nGrp lpadmin\nDecodeHexStrings 1\n");
    config.close();
    if (run(QStringLiteral("lpstat"), {QStringLiteral("-p"), SecondName}) == 0)
        return {};
    QString output;
    if (run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), SecondName, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/kvp2"), QStringLiteral("-m"),
             QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
             QStringLiteral("TitlePref=1")},
            &output) != 0)
        return QStringLiteral("the second cups-pdf queue cannot be made: %1").arg(output);
    return {};
}

// Waits until the queue has no pending jobs.
inline bool WaitUntilIdle(int timeoutMs = 60000, const QString &queue = Name)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QString jobs;
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &jobs) == 0 &&
            jobs.trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

// The files of a folder with their modification times, to see what a print adds.
using Snapshot = QHash<QString, QDateTime>;
inline Snapshot Files(const QString &folder, const QString &pattern)
{
    Snapshot files;
    for (const QFileInfo &file : QDir(folder).entryInfoList({pattern}, QDir::Files))
        files.insert(file.filePath(), file.lastModified());
    return files;
}
// CUPS's copies of the jobs (the PDFs the program sent) and what cups-pdf wrote.
inline Snapshot SpooledJobs()
{
    return Files(SpoolFolder, QStringLiteral("d*-001"));
}
inline Snapshot WrittenPdfs()
{
    return Files(QDir::homePath() + QStringLiteral("/PDF"), QStringLiteral("*.pdf"));
}
// The files new or changed since `before`, in name order (job order for spooled jobs).
inline QStringList Added(const Snapshot &before, const Snapshot &after)
{
    QStringList added;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            added << it.key();
    }
    std::sort(added.begin(), added.end());
    return added;
}

} // namespace CupsQueue
