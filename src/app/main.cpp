#include "app/commandline.h"
#include "app/exportcommand.h"
#include "app/scancommand.h"
#include "project/settings.h"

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

// Painting needs fonts and so a GUI application; headless commands run on the offscreen
// platform where no display is given.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[], bool painting)
{
    if (!painting)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    const TCommandLine command = ParseCommandLine(rawArguments(argc, argv));
    const auto app = makeApplication(argc, argv, command.action == TCommandLine::Action::Export);
    QCoreApplication::setOrganizationName(SettingsOrganization);
    QCoreApplication::setApplicationName(SettingsApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(KVP_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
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
    case TCommandLine::Action::OpenWindow:
        break;
    }
    err << VersionText()
        << u": the main window does not exist yet in this build. Run with --help for the "
           u"commands that work."_s
        << '\n';
    return 1;
}
