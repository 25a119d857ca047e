// Start-up benchmark: seconds from starting the program to the main window's first paint
// (warm, on the display the environment names), against a minimal Qt Widgets program
// built in the same run. Both end at their first paint.
// Usage: kvp-startupbench PROGRAM MINIMAL_PROGRAM

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvp-startupbench PROGRAM MINIMAL_PROGRAM\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString minimal = QString::fromLocal8Bit(argv[2]);

    // A user of its own whose settings switch the assistant off: the program starts into
    // its main window as a returning user's does.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    QDir(home.path()).mkdir(u"runtime"_s);
    QFile::setPermissions(home.filePath(u"runtime"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.filePath(u"runtime"_s).toUtf8());
    qputenv("KVP_QUIT_AFTER_FIRST_PAINT", "1");
    qputenv("KVP_INSTANCE_NAME", ("kvp-startupbench-" + QByteArray::number(app.applicationPid())));
    {
        QSettings settings(home.filePath(u"config/Nordwerk/Kelvo Pictarium.conf"_s),
                           QSettings::IniFormat);
        settings.setValue(u"Global/Assistent"_s, 0);
    }

    constexpr int kRuns = 15;
    const auto measure = [](const QString &what) {
        for (int i = 0; i < 2; ++i) // warm up the caches
            Bench::runProgram(what, {});
        return Bench::medianSeconds(kRuns, [&] {
            if (Bench::runProgram(what, {}) < 0)
                std::fprintf(stderr, "%s failed\n", qPrintable(what));
        });
    };
    const double reference = measure(minimal);
    const double ours = measure(program);

    std::printf("Start-up to the first paint, warm (median of %d)\n", kRuns);
    Bench::printRow(u"minimal Qt Widgets program"_s, reference * 1000, u"ms"_s);
    Bench::printRow(u"kelvo-pictarium, main window"_s, ours * 1000, u"ms"_s);
    Bench::printRow(u"kelvo-pictarium / minimal program"_s, ours / reference, u"x"_s,
                    u"target <= 1.5"_s);
    return 0;
}
