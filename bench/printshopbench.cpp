// The print shop's PDF of a 13-page A3 calendar with photos running into the bleed (no side
// margins, pictures filling their band), against the plain PDF export of the same project
// in the same run: with bleed and crop marks, and as PDF/X-3 in CMYK.
#include "benchsupport.h"
#include "project/album.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = args.value(1);
    const QString work = args.value(2, QDir::tempPath() + u"/kvp-printshopbench"_s);
    QTextStream out(stdout);
    if (program.isEmpty()) {
        out << "usage: kvp-printshopbench PROGRAM [WORK_FOLDER]" << Qt::endl;
        return 2;
    }
    out << "Making thirteen photo-like 4000 x 3000 JPEGs in " << work << " ..." << Qt::endl;
    TAlbum album;
    album.Name = u"Druckerei 2027"_s;
    album.Images = Bench::makePhotos(work + u"/photos"_s, 13);
    album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    album.PeriodEnd = TPeriodEnd::AfterMotives;
    album.UseHolidays = true;
    album.FillImages = true;
    album.FileName = work + u"/calendar.alx"_s;
    album.SaveToFile(QLocale(QLocale::German, QLocale::Germany), true);

    qputenv("LC_ALL", "de_DE.UTF-8");
    const QString pdf = work + u"/calendar.pdf"_s;
    const auto exportSeconds = [&](const QStringList &more) {
        return Bench::medianSeconds(3, [&] {
            Bench::runProgram(program, QStringList{u"--export-pdf"_s, pdf, u"--paper"_s, u"A3"_s,
                                                   u"--dpi"_s, u"300"_s} +
                                           more + QStringList{album.FileName});
        });
    };
    const double plain = exportSeconds({});
    const double sheet = exportSeconds({u"--bleed"_s, u"3"_s, u"--crop-marks"_s});
    const double pdfx = exportSeconds({u"--bleed"_s, u"3"_s, u"--crop-marks"_s, u"--pdfx"_s});
    Bench::printRow(u"plain --export-pdf, A3, 300 dpi, 13 pages"_s, plain, u"s"_s);
    Bench::printRow(u"with 3 mm bleed and crop marks"_s, sheet, u"s"_s);
    Bench::printRow(u"as PDF/X-3 in CMYK"_s, pdfx, u"s"_s);
    Bench::printRow(u"bleed and crop marks / plain"_s, sheet / plain, u"x"_s);
    Bench::printRow(u"PDF/X-3 / plain"_s, pdfx / plain, u"x"_s, u"target at most 2"_s);
    return 0;
}
