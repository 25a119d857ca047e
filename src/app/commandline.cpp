#include "app/commandline.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace {

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{u"h"_s, u"help"_s}, u"Show this help and exit."_s};
    QCommandLineOption version{{u"v"_s, u"version"_s}, u"Show the program's version and exit."_s};
    QCommandLineOption scan{u"scan"_s,
                            u"Build or refresh the thumbnail library of FOLDER and list its "
                            u"entries (index, kind, name, size, title; tab-separated)."_s,
                            u"FOLDER"_s};

    Parser()
    {
        parser.setApplicationDescription(u"Kelvo Pictarium composes and prints photo calendars."_s);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(scan);
        parser.addPositionalArgument(u"project"_s, u"A calendar project (*.alx) to open."_s,
                                     u"[PROJECT.alx]"_s);
    }
};

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    Parser p;
    TCommandLine result;
    if (!p.parser.parse(arguments)) {
        result.action = TCommandLine::Action::Error;
        result.error = p.parser.errorText();
        return result;
    }
    if (p.parser.isSet(p.help))
        result.action = TCommandLine::Action::ShowHelp;
    else if (p.parser.isSet(p.version))
        result.action = TCommandLine::Action::ShowVersion;
    else if (p.parser.isSet(p.scan)) {
        result.action = TCommandLine::Action::Scan;
        result.folder = p.parser.value(p.scan);
    }
    const QStringList positional = p.parser.positionalArguments();
    if (positional.size() > 1 && result.action == TCommandLine::Action::OpenWindow) {
        result.action = TCommandLine::Action::Error;
        result.error = u"Only one project file can be opened at a time."_s;
    }
    result.projectFile = positional.value(0);
    return result;
}

QString UsageText()
{
    Parser p;
    return p.parser.helpText();
}

QString VersionText()
{
    return u"Kelvo Pictarium "_s + QStringLiteral(KVP_VERSION);
}
