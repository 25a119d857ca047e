#include "app/commandline.h"

#include "i18n/babylon.h"
#include "render/papersizes.h"

#include <QCommandLineParser>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The option names and value names are what a user types: they stay as they are in every
// language; the descriptions are read and speak the program's language.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{u"h"_s, u"help"_s},
                            Translate(u"CliHelpHelp"_s, u"Diese Hilfe anzeigen und beenden."_s)};
    QCommandLineOption version{
        {u"v"_s, u"version"_s},
        Translate(u"CliHelpVersion"_s, u"Die Version des Programms anzeigen und beenden."_s)};
    QCommandLineOption scan{
        u"scan"_s,
        Translate(u"CliHelpScan"_s,
                  u"Die Bildbibliothek von FOLDER anlegen oder auffrischen und ihre Einträge "
                  u"auflisten (Index, Art, Name, Größe, Titel; durch Tabulatoren getrennt)."_s),
        u"FOLDER"_s};
    QCommandLineOption exportPdf{
        u"export-pdf"_s,
        Translate(u"CliHelpExportPdf"_s,
                  u"Die Seiten von PROJECT.alx wie beim Drucken in OUT.pdf zeichnen."_s),
        u"OUT.pdf"_s};
    QCommandLineOption exportPng{
        u"export-png"_s,
        Translate(u"CliHelpExportPng"_s,
                  u"Die Seiten von PROJECT.alx als PNG-Dateien page-01.png, page-02.png ... in "
                  u"FOLDER zeichnen."_s),
        u"FOLDER"_s};
    QCommandLineOption paper{
        u"paper"_s,
        Translate(u"CliHelpPaper"_s,
                  u"Export: Papierformat A4 (Vorgabe), A5, A3, A2, Letter, Legal, Tabloid oder "
                  u"BREITExHÖHEmm (z. B. 300x300mm), 50 mm bis 2 m."_s),
        u"SIZE"_s, u"A4"_s};
    QCommandLineOption bleed{
        u"bleed"_s,
        Translate(u"CliHelpBleed"_s,
                  u"Export für die Druckerei: MM Beschnittzugabe an jeder Seite (Vorgabe 3, wenn "
                  u"--crop-marks oder --pdfx angegeben ist); Endformat- und Beschnittrahmen "
                  u"werden auf jeder Seite gesetzt."_s),
        u"MM"_s};
    QCommandLineOption cropMarks{
        u"crop-marks"_s,
        Translate(u"CliHelpCropMarks"_s,
                  u"Export für die Druckerei: Schnittmarken außerhalb der Beschnittzugabe."_s)};
    QCommandLineOption pdfx{
        u"pdfx"_s, Translate(u"CliHelpPdfx"_s, u"Export für die Druckerei: PDF/X-3 in CMYK."_s)};
    QCommandLineOption profile{
        u"profile"_s,
        Translate(u"CliHelpProfile"_s,
                  u"Export: das CMYK-Farbprofil (ICC) der Druckbedingung für --pdfx; ohne "
                  u"Angabe das SWOP-Profil von Ghostscript."_s),
        u"FILE"_s};
    QCommandLineOption binding{
        u"binding"_s,
        Translate(u"CliHelpBinding"_s,
                  u"Export: MM am oberen Rand jeder Seite für eine Bindung frei lassen."_s),
        u"MM"_s};
    QCommandLineOption minDpi{
        u"min-dpi"_s,
        Translate(u"CliHelpMinDpi"_s,
                  u"Export: die Bilder nennen, die mit weniger als N Punkten pro Zoll gedruckt "
                  u"werden (Vorgabe 200)."_s),
        u"N"_s, u"200"_s};
    QCommandLineOption landscape{
        u"landscape"_s, Translate(u"CliHelpLandscape"_s, u"Export: Papier im Querformat."_s)};
    QCommandLineOption dpi{
        u"dpi"_s,
        Translate(u"CliHelpDpi"_s, u"Export: Auflösung in Punkten pro Zoll (Vorgabe 300)."_s),
        u"N"_s, u"300"_s};
    QCommandLineOption end{
        u"end"_s,
        Translate(u"CliHelpEnd"_s,
                  u"Export: Der Zeitraum endet im Dezember (december), nach einer Seite je Motiv "
                  u"(motives) oder ein Jahr nach dem Starttag (year); ohne Angabe dort, wo das "
                  u"Projekt es festlegt."_s),
        u"END"_s};
    QCommandLineOption month{
        u"month"_s,
        Translate(u"CliHelpMonth"_s, u"Export: nur die Seite des Motivs mit dem Index K (ab 0)."_s),
        u"K"_s};
    QCommandLineOption frontPage{
        u"front-page"_s,
        Translate(u"CliHelpFrontPage"_s, u"Export: das Deckblatt an den Anfang stellen."_s)};
    QCommandLineOption region{
        u"region"_s,
        Translate(u"CliHelpRegion"_s,
                  u"Export: die Feiertage von REGION markieren (z. B. DE-BY, AT, CH-ZH; \"none\" "
                  u"für keine) statt der Region des Projekts."_s),
        u"REGION"_s};
    QCommandLineOption holidays{
        u"holidays"_s,
        Translate(u"CliHelpHolidays"_s,
                  u"Die Feiertage von REGION im Jahr YEAR (bis YEAR2) als Zeilen der "
                  u"Feiertagsdatei ausgeben (mm/dd/yyyy;Name)."_s),
        u"REGION"_s};
    QCommandLineOption all{
        u"all"_s, Translate(u"CliHelpAll"_s,
                            u"Feiertage: auch die benannten Tage, nicht nur die gesetzlichen."_s)};
    QCommandLineOption ics{
        u"ics"_s,
        Translate(u"CliHelpIcs"_s,
                  u"Export: die Termine dieser iCalendar-Datei als eigene Termine zeigen "
                  u"(mehrfach möglich) statt der Kalenderdateien des Projekts."_s),
        u"FILE"_s};
    QCommandLineOption weekNumbers{
        u"week-numbers"_s,
        Translate(u"CliHelpWeekNumbers"_s, u"Export: Kalenderwochen anzeigen."_s)};
    QCommandLineOption moon{u"moon"_s,
                            Translate(u"CliHelpMoon"_s, u"Export: Mondphasen anzeigen."_s)};

    Parser()
    {
        parser.setApplicationDescription(Translate(
            u"CliHelpDescription"_s, u"Kelvo Pictarium gestaltet und druckt Fotokalender."_s));
        for (const QCommandLineOption *option :
             {&help,      &version, &scan,    &exportPdf,   &exportPng, &paper,
              &landscape, &dpi,     &end,     &month,       &frontPage, &region,
              &holidays,  &all,     &ics,     &weekNumbers, &moon,      &bleed,
              &cropMarks, &pdfx,    &profile, &binding,     &minDpi})
            parser.addOption(*option);
        parser.addPositionalArgument(
            u"project"_s,
            Translate(u"CliHelpProject"_s,
                      u"Ein Kalenderprojekt (*.alx), das geöffnet oder exportiert wird."_s),
            u"[PROJECT.alx]"_s);
    }
};

bool parseExport(const Parser &p, TCommandLine &result)
{
    TExportRequest &request = result.exportRequest;
    const bool pdf = p.parser.isSet(p.exportPdf);
    if (pdf && p.parser.isSet(p.exportPng)) {
        result.error =
            Translate(u"CliPdfOrPng"_s, u"Wählen Sie entweder --export-pdf oder --export-png."_s);
        return false;
    }
    request.format = pdf ? TExportRequest::Format::Pdf : TExportRequest::Format::Png;
    request.output = p.parser.value(pdf ? p.exportPdf : p.exportPng);

    const std::optional<QPageSize> paper = ParsePaperSize(p.parser.value(p.paper));
    if (!paper) {
        result.error =
            FormatMessage(Translate(u"CliUnknownPaper"_s, u"Unbekanntes Papierformat \"%s\"."_s),
                          {p.parser.value(p.paper)});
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
            result.error =
                FormatMessage(Translate(u"CliMillimetres"_s,
                                        u"--%s erwartet eine Anzahl Millimeter, 0 oder mehr."_s),
                              {option.names().first()});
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
        result.error = Translate(u"CliPdfxNeedsPdf"_s,
                                 u"--pdfx erzeugt ein PDF: Verwenden Sie es mit --export-pdf."_s);
        return false;
    }
    request.minimumDpi = p.parser.value(p.minDpi).toInt(&ok);
    if (!ok || request.minimumDpi < 1 || request.minimumDpi > 10000) {
        result.error =
            Translate(u"CliMinDpiRange"_s, u"--min-dpi erwartet eine Zahl von 1 bis 10000."_s);
        return false;
    }

    request.dpi = p.parser.value(p.dpi).toInt(&ok);
    if (!ok || request.dpi < 36 || request.dpi > 1200) {
        result.error =
            Translate(u"CliDpiRange"_s, u"Die Auflösung muss eine Zahl von 36 bis 1200 sein."_s);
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
        result.error = FormatMessage(
            Translate(u"CliUnknownPeriodEnd"_s, u"Unbekanntes Ende des Zeitraums \"%s\"."_s),
            {p.parser.value(p.end)});
        return false;
    }
    if (p.parser.isSet(p.month)) {
        request.month = p.parser.value(p.month).toInt(&ok);
        if (!ok || request.month < 0) {
            result.error =
                Translate(u"CliMonthIndex"_s, u"Der Monat muss ein Motivindex ab 0 sein."_s);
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
        result.error = Translate(u"CliOneProjectToExport"_s,
                                 u"Nennen Sie genau eine Projektdatei für den Export."_s);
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
        result.error = FormatMessage(
            Translate(
                u"CliYears"_s,
                u"Nennen Sie ein Jahr oder ein erstes und ein letztes Jahr, von %d bis %d."_s),
            {QString::number(THolidaysRequest::FirstYear),
             QString::number(THolidaysRequest::LastYear)});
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
        result.error = Translate(u"CliOneProjectToOpen"_s,
                                 u"Es kann nur eine Projektdatei auf einmal geöffnet werden."_s);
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
