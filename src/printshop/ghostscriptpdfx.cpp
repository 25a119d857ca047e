#include "printshop/ghostscriptpdfx.h"

#include "i18n/babylon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int mostProcesses = 4;

QStringList arguments(const TPdfXRun &run, int first, int last, const QString &output)
{
    return {
        u"-dSAFER"_s,
        u"-dBATCH"_s,
        u"-dNOPAUSE"_s,
        u"-dQUIET"_s,
        u"-sDEVICE=pdfwrite"_s,
        u"-dPDFX"_s,
        u"-sColorConversionStrategy=CMYK"_s,
        u"-sProcessColorModel=DeviceCMYK"_s,
        // The colours go to the folder's default_cmyk.icc, the output profile.
        u"-sICCProfilesDir="_s + run.profiles,
        u"--permit-file-read="_s + run.profiles,
        u"-dAutoRotatePages=/None"_s,
        u"-dDownsampleColorImages=false"_s,
        u"-dDownsampleGrayImages=false"_s,
        u"-dDownsampleMonoImages=false"_s,
        u"-dFirstPage="_s + QString::number(first),
        u"-dLastPage="_s + QString::number(last),
        u"-sOutputFile="_s + output,
        run.prefix,
        run.input,
    };
}

// The last lines Ghostscript wrote: what went wrong, in its words.
QString lastWords(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromLocal8Bit(file.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join(u' ').left(400);
}

QString failed(const QString &why)
{
    return FormatMessage(Translate(u"PrintShopGhostscriptFailed"_s,
                                   u"Ghostscript konnte das PDF nicht nach PDF/X wandeln (%s)."_s),
                         {why});
}

} // namespace

int PdfXPartCount(int pages)
{
    return std::clamp(std::min(QThread::idealThreadCount(), mostProcesses), 1, std::max(pages, 1));
}

TPdfXParts ConvertToPdfX(const TPdfXRun &run)
{
    TPdfXParts result;
    const int parts = PdfXPartCount(run.pages);
    const QDir work(run.workFolder);
    std::vector<std::unique_ptr<QProcess>> processes;
    QStringList logs;
    for (int k = 0; k < parts; ++k) {
        // Consecutive ranges whose sizes differ by at most one page.
        const int first = 1 + k * run.pages / parts;
        const int last = (k + 1) * run.pages / parts;
        const QString part = work.filePath(u"part-%1.pdf"_s.arg(k));
        const QString log = work.filePath(u"part-%1.log"_s.arg(k));
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(log);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(run.ghostscript, arguments(run, first, last, part));
        result.files << part;
        logs << log;
        processes.push_back(std::move(process));
    }
    // Every process is waited for, also after one failed: none outlives the work folder.
    for (int k = 0; k < parts; ++k) {
        QProcess &process = *processes[k];
        if (!process.waitForStarted(-1)) {
            if (result.error.isEmpty())
                result.error = failed(process.errorString());
            continue;
        }
        process.waitForFinished(-1);
        if (!result.error.isEmpty())
            continue;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            QFileInfo(result.files.at(k)).size() == 0) {
            const QString words = lastWords(logs.at(k));
            result.error = failed(words.isEmpty() ? process.errorString() : words);
        }
    }
    if (!result.error.isEmpty())
        result.files.clear();
    return result;
}
