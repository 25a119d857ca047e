#include "app/commandline.h"

#include "render/papersizes.h"

#include <QCommandLineParser>

#include <cmath>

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
    QCommandLineOption exportPdf{u"export-pdf"_s,
                                 u"Draw the pages of PROJECT.alx into OUT.pdf as printing does."_s,
                                 u"OUT.pdf"_s};
    QCommandLineOption exportPng{u"export-png"_s,
                                 u"Draw the pages of PROJECT.alx as PNG files page-01.png, "
                                 u"page-02.png ... into FOLDER."_s,
                                 u"FOLDER"_s};
    QCommandLineOption paper{u"paper"_s,
                             u"Export: paper size A4 (default), A5, A3, A2, Letter, Legal, "
                             u"Tabloid, or WIDTHxHEIGHTmm (e.g. 300x300mm), 50 mm to 2 m."_s,
                             u"SIZE"_s, u"A4"_s};
    QCommandLineOption bleed{u"bleed"_s,
                             u"Export for a print shop: MM of bleed on every side (default 3 "
                             u"when --crop-marks or --pdfx is given); trim and bleed boxes are "
                             u"set on every page."_s,
                             u"MM"_s};
    QCommandLineOption cropMarks{u"crop-marks"_s,
                                 u"Export for a print shop: crop marks outside the bleed."_s};
    QCommandLineOption pdfx{u"pdfx"_s,
                            u"Export for a print shop: PDF/X-3 in CMYK."_s};
    QCommandLineOption profile{u"profile"_s,
                               u"Export: the CMYK colour profile (ICC) of the printing "
                               u"condition for --pdfx; by default Ghostscript's SWOP profile."_s,
                               u"FILE"_s};
    QCommandLineOption binding{
        u"binding"_s, u"Export: keep MM at the top of every page free for a binding."_s, u"MM"_s};
    QCommandLineOption minDpi{u"min-dpi"_s,
                              u"Export: name the pictures that print at fewer than N dots per "
                              u"inch (default 200)."_s,
                              u"N"_s, u"200"_s};
    QCommandLineOption landscape{u"landscape"_s, u"Export: landscape paper."_s};
    QCommandLineOption dpi{u"dpi"_s, u"Export: resolution in dots per inch (default 300)."_s,
                           u"N"_s, u"300"_s};
    QCommandLineOption end{u"end"_s,
                           u"Export: the period ends in december, after one page per motive "
                           u"(motives) or one year after the start day (year); by default where "
                           u"the project says."_s,
                           u"END"_s};
    QCommandLineOption month{u"month"_s, u"Export: only the page of motive index K (from 0)."_s,
                             u"K"_s};
    QCommandLineOption frontPage{u"front-page"_s, u"Export: put the front page first."_s};
    QCommandLineOption region{u"region"_s,
                              u"Export: mark the holidays of REGION (e.g. DE-BY, AT, CH-ZH; "
                              u"\"none\" for none) instead of the project's region."_s,
                              u"REGION"_s};
    QCommandLineOption holidays{u"holidays"_s,
                                u"Print the holidays of REGION in YEAR (to YEAR2) as lines of "
                                u"the holidays file (mm/dd/yyyy;name)."_s,
                                u"REGION"_s};
    QCommandLineOption all{u"all"_s, u"Holidays: the named days too, not only the public ones."_s};
    QCommandLineOption ics{u"ics"_s,
                           u"Export: show the events of this iCalendar file as own dates "
                           u"(repeatable) instead of the project's calendar files."_s,
                           u"FILE"_s};
    QCommandLineOption weekNumbers{u"week-numbers"_s, u"Export: show week numbers."_s};
    QCommandLineOption moon{u"moon"_s, u"Export: show the moon's phases."_s};

    Parser()
    {
        parser.setApplicationDescription(u"Kelvo Pictarium composes and prints photo calendars."_s);
        for (const QCommandLineOption *option :
             {&help,      &version, &scan,    &exportPdf,   &exportPng, &paper,
              &landscape, &dpi,     &end,     &month,       &frontPage, &region,
              &holidays,  &all,     &ics,     &weekNumbers, &moon,      &bleed,
              &cropMarks, &pdfx,    &profile, &binding,     &minDpi})
            parser.addOption(*option);
        parser.addPositionalArgument(
            u"project"_s, u"A calendar project (*.alx) to open or export."_s, u"[PROJECT.alx]"_s);
    }
};

bool parseExport(const Parser &p, TCommandLine &result)
{
    TExportRequest &request = result.exportRequest;
    const bool pdf = p.parser.isSet(p.exportPdf);
    if (pdf && p.parser.isSet(p.exportPng)) {
        result.error = u"Choose either --export-pdf or --export-png."_s;
        return false;
    }
    request.format = pdf ? TExportRequest::Format::Pdf : TExportRequest::Format::Png;
    request.output = p.parser.value(pdf ? p.exportPdf : p.exportPng);

    const std::optional<QPageSize> paper = ParsePaperSize(p.parser.value(p.paper));
    if (!paper) {
        result.error = u"Unknown paper size \"%1\"."_s.arg(p.parser.value(p.paper));
        return false;
    }
    request.paper = *paper;
    request.landscape = p.parser.isSet(p.landscape);

    bool ok = false;
    const auto millimetres = [&](const QCommandLineOption &option, double &value) {
        if (!p.parser.isSet(option))
            return true;
        value = p.parser.value(option).toDouble(&ok);
        // A negative value would be taken for none at all.
        if (!ok || !std::isfinite(value) || value < 0) {
            result.error = u"--%1 takes a number of millimetres, 0 or more."_s.arg(
                option.names().first());
            return false;
        }
        return true;
    };
    request.cropMarks = p.parser.isSet(p.cropMarks);
    request.pdfx = p.parser.isSet(p.pdfx);
    request.cmykProfile = p.parser.value(p.profile);
    // A print shop asks for a bleed; 3 mm is what most of them ask.
    request.bleed = request.cropMarks || request.pdfx ? 3 : 0;
    if (!millimetres(p.bleed, request.bleed) || !millimetres(p.binding, request.binding))
        return false;
    if (request.pdfx && !pdf) {
        result.error = u"--pdfx makes a PDF: use it with --export-pdf."_s;
        return false;
    }
    request.minimumDpi = p.parser.value(p.minDpi).toInt(&ok);
    if (!ok || request.minimumDpi < 1 || request.minimumDpi > 10000) {
        result.error = u"--min-dpi takes a number from 1 to 10000."_s;
        return false;
    }

    request.dpi = p.parser.value(p.dpi).toInt(&ok);
    if (!ok || request.dpi < 36 || request.dpi > 1200) {
        result.error = u"The resolution must be a number from 36 to 1200."_s;
        return false;
    }
    const QString end = p.parser.value(p.end).toLower();
    if (!p.parser.isSet(p.end))
        request.end.reset(); // the end the project keeps
    else if (end == u"december"_s)
        request.end = TPeriodEnd::December;
    else if (end == u"motives"_s)
        request.end = TPeriodEnd::AfterMotives;
    else if (end == u"year"_s)
        request.end = TPeriodEnd::OneYear;
    else {
        result.error = u"Unknown period end \"%1\"."_s.arg(p.parser.value(p.end));
        return false;
    }
    if (p.parser.isSet(p.month)) {
        request.month = p.parser.value(p.month).toInt(&ok);
        if (!ok || request.month < 0) {
            result.error = u"The month must be a motive index from 0."_s;
            return false;
        }
    }
    request.frontPage = p.parser.isSet(p.frontPage);
    request.calendarFiles = p.parser.values(p.ics);
    request.weekNumbers = p.parser.isSet(p.weekNumbers);
    request.moonPhases = p.parser.isSet(p.moon);
    if (p.parser.isSet(p.region)) {
        const QString region = p.parser.value(p.region);
        request.region =
            region.compare(u"none"_s, Qt::CaseInsensitive) == 0 ? QString() : region.toUpper();
    }
    const QStringList positional = p.parser.positionalArguments();
    if (positional.size() != 1) {
        result.error = u"Name exactly one project file to export."_s;
        return false;
    }
    request.project = positional.first();
    return true;
}

bool parseHolidays(const Parser &p, TCommandLine &result)
{
    THolidaysRequest &request = result.holidaysRequest;
    request.region = p.parser.value(p.holidays).toUpper();
    request.all = p.parser.isSet(p.all);
    const QStringList years = p.parser.positionalArguments();
    bool firstOk = false;
    bool lastOk = true;
    request.firstYear = years.value(0).toInt(&firstOk);
    request.lastYear = years.size() > 1 ? years.at(1).toInt(&lastOk) : request.firstYear;
    if (years.isEmpty() || years.size() > 2 || !firstOk || !lastOk ||
        request.firstYear < THolidaysRequest::FirstYear ||
        request.lastYear > THolidaysRequest::LastYear || request.lastYear < request.firstYear) {
        result.error = u"Name a year, or a first and a last year, from %1 to %2."_s
                           .arg(THolidaysRequest::FirstYear)
                           .arg(THolidaysRequest::LastYear);
        return false;
    }
    return true;
}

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
    const QStringList positional = p.parser.positionalArguments();
    if (p.parser.isSet(p.help)) {
        result.action = TCommandLine::Action::ShowHelp;
    } else if (p.parser.isSet(p.version)) {
        result.action = TCommandLine::Action::ShowVersion;
    } else if (p.parser.isSet(p.scan)) {
        result.action = TCommandLine::Action::Scan;
        result.folder = p.parser.value(p.scan);
    } else if (p.parser.isSet(p.holidays)) {
        result.action =
            parseHolidays(p, result) ? TCommandLine::Action::Holidays : TCommandLine::Action::Error;
    } else if (p.parser.isSet(p.exportPdf) || p.parser.isSet(p.exportPng)) {
        result.action =
            parseExport(p, result) ? TCommandLine::Action::Export : TCommandLine::Action::Error;
    } else if (positional.size() > 1) {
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
