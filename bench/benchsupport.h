#pragma once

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
void printRow(const QString &what, double value, const QString &unit, const QString &note = {});

} // namespace Bench
