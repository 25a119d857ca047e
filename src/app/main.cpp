#include "app/commandline.h"
#include "app/exportcommand.h"
#include "app/scancommand.h"
#include "app/terminaldevice.h"
#include "app/windowcommand.h"
#include "project/globals.h"
#include "startup/qtlanguage.h"
#include "startup/settings.h"
#include "startup/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Painting needs fonts and so a GUI application; headless commands always run on the
// offscreen platform: a display they do not use must not be able to stop them (one that is
// named but not running aborts a GUI application).
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[],
                                                  TCommandLine::Action action)
{
    if (action == TCommandLine::Action::OpenWindow)
        return std::make_unique<QApplication>(argc, argv);
    if (action != TCommandLine::Action::Export)
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    // Taken before the application removes the arguments it knows.
    const QStringList arguments = rawArguments(argc, argv);
    TCommandLine command = ParseCommandLine(arguments);
    const auto app = makeApplication(argc, argv, command.action);
    QCoreApplication::setOrganizationName(SettingsOrganization);
    QCoreApplication::setApplicationName(SettingsApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(KVP_VERSION));
    if (command.action != TCommandLine::Action::OpenWindow) {
        // The headless commands speak the program's language as the window does. It is
        // known only once the application is (its folder holds the language files), so the
        // command line is read again for the help and the errors in that language.
        InitProgramFolders(StartupFromApplication());
        ApplyQtLanguage(EnglishActive);
        command = ParseCommandLine(arguments);
    }

    QTextStream out(stdout);
    // Messages name files and events: whatever control characters those hold reach the
    // terminal escaped.
    TTerminalDevice terminal(stderr);
    QTextStream err(&terminal);
    switch (command.action) {
    case TCommandLine::Action::ShowHelp:
        out << UsageText();
        return 0;
    case TCommandLine::Action::ShowVersion:
        out << VersionText() << '\n';
        return 0;
    case TCommandLine::Action::Error:
        err << command.error << '\n' << UsageText();
        return 2;
    case TCommandLine::Action::Scan:
        return RunScanCommand(command.folder, out, err);
    case TCommandLine::Action::Export:
        return RunExportCommand(command.exportRequest, err);
    case TCommandLine::Action::Holidays:
        return RunHolidaysCommand(command.holidaysRequest, out, err);
    case TCommandLine::Action::OpenWindow:
        break;
    }
    return RunWindowCommand(command.projectFile);
}
