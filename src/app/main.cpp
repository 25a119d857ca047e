#include "app/commandline.h"
#include "app/scancommand.h"
#include "project/settings.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(SettingsOrganization);
    QCoreApplication::setApplicationName(SettingsApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(KVP_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const TCommandLine command = ParseCommandLine(QCoreApplication::arguments());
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
    case TCommandLine::Action::OpenWindow:
        break;
    }
    err << VersionText()
        << u": the main window does not exist yet in this build. Run with --help for the "
           u"commands that work."_s
        << '\n';
    return 1;
}
