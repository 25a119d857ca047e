#include "benchsupport.h"

#include "support/picturefactory.h"
#include "thumbs/filesystem.h"
#include "thumbs/thumbrecord.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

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

QImage photoLike(int width, int height, quint32 seed)
{
    // Smooth shapes with sensor-like noise: JPEG sizes and decoding work of real photos.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(36u)) - 18;
            const int r = 120 + int(100 * std::sin(x / 300.0 + seed)) + noise;
            const int g = 110 + int(90 * std::cos(y / 250.0)) + noise;
            const int b = 100 + int(80 * std::sin((x + y) / 500.0)) + noise;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

QStringList makePhotos(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
        paths << path;
        if (QFileInfo(path).size() > 1'000'000)
            continue;
        PictureFactory::writeQt(photoLike(4000, 3000, quint32(i + 1)), path, "jpeg", 92);
        PictureFactory::Metadata meta;
        meta.headline = QStringLiteral("Bild %1").arg(i);
        meta.caption = QStringLiteral("Eine Beschreibung\nüber zwei Zeilen");
        meta.country = QStringLiteral("Deutschland");
        meta.copyright = QStringLiteral("Nordwerk");
        meta.make = QStringLiteral("Kamerawerk");
        meta.model = QStringLiteral("KW-1");
        meta.dateTime = QStringLiteral("2024:07:14 18:30:05");
        PictureFactory::writeMetadata(path, meta);
    }
    return paths;
}

double perFileSeconds(const QString &program,
                      const std::function<QStringList(const QString &)> &argumentsFor,
                      const QStringList &files, const QString &tiny)
{
    const double startup = medianSeconds(5, [&] { runProgram(program, argumentsFor(tiny)); });
    const double total = medianSeconds(5, [&] {
        for (const QString &path : files)
            runProgram(program, argumentsFor(path));
    });
    return (total - startup * files.size()) / files.size();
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

void makeLibrary(const QString &folder, int count)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QImage thumbnail = photoLike(80, 60, 7);
    TFileSystem store(folder + u"/Thumbs.Lib"_s);
    for (int i = 0; i < count; ++i) {
        TThumb thumb;
        thumb.FileName = u"p%1.jpg"_s.arg(i, 5, 10, QChar(u'0'));
        thumb.Kind = fkPicture;
        thumb.Title = u"Titel %1"_s.arg(i);
        thumb.Description = QStringList{u"Eine Zeile"_s, u"Noch eine"_s};
        thumb.Width = 4000;
        thumb.Height = 3000;
        thumb.Order = i;
        thumb.Image = thumbnail;
        store.Append([&](TRecordWriter &w) { WriteThumbRecord(w, thumb); });
        QFile file(folder + u'/' + thumb.FileName);
        file.open(QIODevice::WriteOnly);
    }
}

} // namespace Bench
