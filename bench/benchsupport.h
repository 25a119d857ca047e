#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Helpers shared by the benchmarks.
namespace Bench {

// Median of the wall-clock seconds of `runs` calls.
double medianSeconds(int runs, const std::function<void()> &work);
// Seconds one run of an external program takes (wall clock); negative when it fails.
double runProgram(const QString &program, const QStringList &arguments);
QString findProgram(const QString &name);
// Photo-like 4000 x 3000 JPEGs with EXIF and IPTC in the folder (made once, then reused).
QStringList makePhotos(const QString &folder, int count);
QImage photoLike(int width, int height, quint32 seed);
// Seconds per file of running a program once per file, less its start-up cost measured
// on `tiny`.
double perFileSeconds(const QString &program,
                      const std::function<QStringList(const QString &)> &argumentsFor,
                      const QStringList &files, const QString &tiny);
// A folder of `count` empty files p00000.jpg, ... and a library that holds a record with
// an 80 x 60 thumbnail, a title and a description for each, as a scan leaves it.
void makeLibrary(const QString &folder, int count);
void printRow(const QString &what, double value, const QString &unit, const QString &note = {});

} // namespace Bench
