#include "app/exportcommand.h"

#include "app/calendarfileproblem.h"
#include "app/holidayscommand.h"
#include "app/lockholdernote.h"
#include "app/motiveswithoutpage.h"
#include "app/unreadablenames.h"
#include "calendar/calendarprint.h"
#include "calendar/pictureresolution.h"
#include "common/regionalformat.h"
#include "common/safewrite.h"
#include "i18n/babylon.h"
#include "imaging/pictureloader.h"
#include "owndates/owndates.h"
#include "platform/memoryadvice.h"
#include "project/album.h"
#include "project/globals.h"
#include "render/papersizes.h"
#include "render/sheetlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The largest page drawn as one picture for a PNG file.
constexpr qint64 MaxPngPageBytes = 2LL << 30;

// One PNG file per page, named page-01.png, page-02.png, ...
class PngSink : public TPageSink {
public:
    PngSink(const QString &folder, QSize paper, int dpi)
        : m_folder(folder), m_paper(paper), m_dpi(dpi)
    {
    }
    QPainter *beginPage() override
    {
        // One picture serves every page: a fresh one would be memory touched anew.
        if (m_image.isNull()) {
            // Refused before it is asked for: the system may promise memory it cannot give.
            const qint64 bytes = qint64(m_paper.width()) * m_paper.height() * 4;
            if (bytes > MaxPngPageBytes) {
                const double fitting = m_dpi * std::sqrt(double(MaxPngPageBytes) / bytes);
                error = FormatMessage(
                    Translate(u"CliPngPageTooLarge"_s,
                              u"eine Seite von %d x %d Pixeln braucht %d MB, mehr als die %d MB, "
                              u"die eine PNG-Seite belegen darf; wählen Sie höchstens --dpi %d"_s),
                    {QString::number(m_paper.width()), QString::number(m_paper.height()),
                     QString::number(bytes >> 20), QString::number(MaxPngPageBytes >> 20),
                     QString::number(std::max(1, int(fitting)))});
                return nullptr;
            }
            m_image = QImage(m_paper, QImage::Format_RGB32);
            if (m_image.isNull()) {
                error = Translate(u"CliPageTooLargeForMemory"_s,
                                  u"die Seite ist zu groß für den Arbeitsspeicher"_s);
                return nullptr;
            }
            const int dotsPerMeter = int(std::lround(m_dpi / 0.0254));
            m_image.setDotsPerMeterX(dotsPerMeter);
            m_image.setDotsPerMeterY(dotsPerMeter);
        }
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        return m_painter.get();
    }
    bool endPage() override
    {
        m_painter.reset();
        const QString name = m_folder + u"/page-%1.png"_s.arg(++m_pages, 2, 10, QChar(u'0'));
        // Encoded in memory and written in one checked step: a full disk leaves no cut
        // or empty picture behind.
        if (const TWriteResult written = WriteImageSafely(name, m_image, "png"); !written.ok) {
            error = FormatMessage(
                Translate(u"CliCannotWritePage"_s, u"%s kann nicht geschrieben werden: %s"_s),
                {QDir::toNativeSeparators(name), written.error});
            return false;
        }
        return true;
    }
    bool finish() override { return true; }
    QSize paper() const override { return m_paper; }
    QSizeF dpi() const override { return QSizeF(m_dpi, m_dpi); }

private:
    QString m_folder;
    QSize m_paper;
    int m_dpi;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
};

// A picture that is gone leaves its page without it, as the window drops it from the
// project; a picture that is there but cannot be read (a damaged file, a kind no decoder
// takes) fails the export, which is written all the same.
int drawnStatus(const TJobReport &report)
{
    const bool unreadable = std::any_of(
        report.missingPictures.cbegin(), report.missingPictures.cend(),
        [](const QString &path) { return QFileInfo::exists(QDir::fromNativeSeparators(path)); });
    return unreadable ? 1 : 0;
}

// Pictures that are gone leave their pages without picture, and a page too large for a
// grid at the paper's resolution gets a coarser one: the user is told.
void reportDrawn(const TJobReport &report, int dpi, QTextStream &err)
{
    if (!report.missingPictures.isEmpty())
        err << FormatMessage(Translate(u"CliPicturesUnreadable"_s,
                                       u"Diese Bilder können nicht gelesen werden; ihre Seiten "
                                       u"haben kein Bild: %s"_s),
                             {report.missingPictures.join(u", "_s)})
            << Qt::endl;
    if (report.reducedGridDpi > 0)
        err << FormatMessage(Translate(u"CliGridReduced"_s,
                                       u"Die Monatsraster werden mit %d dpi gezeichnet: Ein Raster "
                                       u"in der Größe der Seite wäre mit %d dpi größer, als ein "
                                       u"Bild sein darf."_s),
                             {QString::number(int(report.reducedGridDpi)), QString::number(dpi)})
            << Qt::endl;
}

// A picture whose name is not valid in the file system's encoding cannot be named by the
// project: the folders of its motives are searched for such files, which are named.
void reportUnreachablePictures(const QList<TMotive> &motives, QTextStream &err)
{
    QStringList folders;
    for (const TMotive &motive : motives) {
        const QString folder = QFileInfo(QDir::fromNativeSeparators(motive.path)).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString &folder : std::as_const(folders))
        ReportUnreachableFiles(err, folder, UnreachablePictures(folder));
}

// A calendar file that cannot be read is named once; its pages show the rest as ever.
void reportCalendarFiles(const TAlbum &album, const QDate &start, int pages,
                         TCalendarFileCache &calendarFiles, QTextStream &err)
{
    const QDate first(start.year(), start.month(), 1);
    const QDate last = first.addMonths(std::max(1, pages)).addDays(-1);
    for (const TCalendarFile &file : album.CalendarFiles) {
        const TCalendarFileResult read = calendarFiles.dates(
            file.path, first, last, QTimeZone::systemTimeZone(), {file.showYears});
        if (const QString problem = CalendarFileProblem(file.path, read); !problem.isEmpty())
            err << problem << Qt::endl;
        else if (const QString leftOut = CalendarFileLeftOut(read); !leftOut.isEmpty())
            err << NamedCalendarFile(file.path, leftOut) << Qt::endl;
    }
}

// The sheet a print shop gets, when anything asks for more than the plain page: a bleed,
// crop marks, PDF/X, a binding strip, or a paper of its own (whose size the plain PDF
// would round to whole points).
std::optional<TPrintShopRequest> printShopRequest(const TExportRequest &request)
{
    if (request.bleed <= 0 && !request.cropMarks && !request.pdfx && request.binding <= 0 &&
        request.paper.id() != QPageSize::Custom)
        return std::nullopt;
    return TPrintShopRequest{TSheetFormat{PaperMillimetres(request.paper, request.landscape),
                                          request.bleed, request.cropMarks, request.binding},
                             request.pdfx, request.cmykProfile};
}

QString exportFailed(const QString &output, const QString &reason)
{
    return FormatMessage(
        Translate(u"CliExportFailed"_s, u"Der Export nach \"%s\" ist fehlgeschlagen: %s"_s),
        {output, reason});
}

// Pictures that will print blurred are named before the export begins.
void reportLowResolution(const TAlbum &album, const QList<TMotive> &motives, int first, int last,
                         QSizeF pageMm, const TExportRequest &request, QTextStream &err)
{
    QList<QSize> sizes;
    for (int i = 0; i < motives.size(); ++i)
        sizes.append(i >= first && i <= last && !motives.at(i).missing
                         ? PictureFileSize(QDir::fromNativeSeparators(motives.at(i).path))
                         : QSize());
    const QString paper = PaperSizeName(request.paper);
    for (const TLowResolution &low :
         LowResolutionMotives(album, sizes, pageMm, request.minimumDpi, first, last))
        err << FormatMessage(Translate(u"CliLowResolution"_s,
                                       u"%s: %d dpi auf %s, weniger als %d dpi: Es wird unscharf "
                                       u"gedruckt."_s),
                             {QDir::toNativeSeparators(motives.at(low.index).path),
                              QString::number(low.dpi), paper, QString::number(request.minimumDpi)})
            << Qt::endl;
}

} // namespace

int RunExportCommand(const TExportRequest &request, QTextStream &err)
{
    // A sheet or colour profile that cannot be made is refused before any work.
    const std::optional<TPrintShopRequest> printShop = printShopRequest(request);
    if (printShop) {
        if (const QString problem = PrintShopProblem(*printShop); !problem.isEmpty()) {
            err << problem << Qt::endl;
            return 2;
        }
    }
    // The print shop's sheet, laid out once for the page size and the pictures' sizes.
    const TSheetLayout sheetLayout =
        printShop ? LayoutSheet(printShop->sheet, request.dpi) : TSheetLayout();

    // Every page decodes a picture and encodes it again for the PDF, in blocks of a few
    // megabytes that a page frees and the next asks for anew.
    KeepFreedMemory();
    const QLocale regional = RegionalFormat::startupLocale();

    if (!QFileInfo(request.project).isFile()) {
        err << FormatMessage(
                   Translate(u"CliProjectMissing"_s, u"Das Projekt \"%s\" existiert nicht."_s),
                   {request.project})
            << Qt::endl;
        return 1;
    }
    TAlbum album;
    album.FileName = request.project;
    const TProjectFileResult read = album.LoadFromFile(regional);
    if (!read.ok) {
        err << FormatMessage(Translate(u"CliProjectUnreadable"_s,
                                       u"Das Projekt \"%s\" kann nicht gelesen werden: %s"_s),
                             {request.project, read.error})
            << Qt::endl;
        return 1;
    }
    if (!read.projectSections) {
        // The window's words for it.
        err << FormatMessage(
                   Translate(u"NotAProject"_s, u"Die Datei \"%s\" ist kein Kalenderprojekt."_s),
                   {request.project})
            << Qt::endl;
        return 1;
    }
    if (!read.warning.isEmpty())
        err << QString(read.warning).replace(u'\r', u' ') << Qt::endl;
    if (const QStringList unread = read.missingParts + album.UnreadValues; !unread.isEmpty())
        err << FormatMessage(Translate(u"CliUnreadValues"_s,
                                       u"Diese Werte des Projekts können nicht gelesen werden und "
                                       u"erhalten ihre Vorgaben: %s"_s),
                             {unread.join(u", "_s)})
            << Qt::endl;

    if (request.end)
        album.PeriodEnd = *request.end;
    if (request.region)
        album.HolidayRegion = *request.region;
    // The own dates file is left out where the project shows no holidays.
    QString holidaysFile = HolidaysFile;
    if (!request.calendarFiles.isEmpty()) {
        album.CalendarFiles.clear();
        for (const QString &file : request.calendarFiles)
            album.CalendarFiles.append({QFileInfo(file).absoluteFilePath(), false});
        // Calendar files named here are shown, also where the project shows no holidays:
        // then they alone (and a region named here).
        if (!album.UseHolidays) {
            album.UseHolidays = true;
            holidaysFile.clear();
            if (!request.region)
                album.HolidayRegion.clear();
            err << Translate(u"CliIcsWithoutHolidays"_s,
                             u"Das Projekt zeigt keine Feiertage; die mit --ics angegebenen "
                             u"Kalenderdateien werden trotzdem gezeigt."_s)
                << Qt::endl;
        }
    }
    album.WeekNumbers = album.WeekNumbers || request.weekNumbers;
    album.MoonPhases = album.MoonPhases || request.moonPhases;
    // The export reads the rules and calendar files for itself: its pages, on threads of
    // their own, share them.
    const auto sources =
        std::make_shared<TMarkSources>(std::make_shared<const THolidayRegistry>(HolidayRulesDir));
    if (!album.HolidayRegion.isEmpty() &&
        !CheckHolidayRegion(album.HolidayRegion, sources->rules(), err)) {
        if (request.region)
            return 2;
        // A region of the project that these rules do not know marks nothing.
        album.HolidayRegion.clear();
    }
    QList<TMotive> motives = LoadMotives(album);
    reportUnreachablePictures(motives, err);
    const QDate start = album.StartDate.date();
    const int pages = PageCount(int(motives.size()), start, album.PeriodEnd);
    if (pages <= 0 && !request.frontPage) {
        err << Translate(u"CliNoPages"_s, u"Das Projekt hat keine Bilder: Es gibt keine Seite "
                                          u"zum Exportieren."_s)
            << Qt::endl;
        return 1;
    }
    int first = 0;
    int last = pages - 1;
    if (request.month >= 0) {
        if (request.month >= motives.size()) {
            err << FormatMessage(Translate(u"CliNoSuchMotive"_s,
                                           u"Es gibt kein Motiv %d; das Projekt hat %d."_s),
                                 {QString::number(request.month), QString::number(motives.size())})
                << Qt::endl;
            return 2;
        }
        first = last = request.month;
    }
    if (request.month < 0) {
        const QStringList withoutPage = MotivesWithoutPageLines(album.Images, pages);
        const QString lastMonth =
            LanguageLocale().toString(start.addMonths(pages - 1), u"MMMM yyyy"_s);
        for (const QString &line : withoutPage)
            err << FormatMessage(Translate(u"CliMotiveWithoutPage"_s,
                                           u"%s: keine Seite im Zeitraum, ausgelassen (der "
                                           u"Kalender endet mit %s)."_s),
                                 {line, lastMonth})
                << Qt::endl;
    }
    for (const TBusyLibrary &busy : LoadMotiveTexts(motives, first, last))
        err << FormatMessage(Translate(u"CliMotiveLibraryBusy"_s,
                                       u"Die Bildbibliothek von %s wird gerade von einem anderen "
                                       u"Programm geschrieben%s: Ihre Titel und Beschreibungen "
                                       u"werden so gelesen, wie sie waren."_s),
                             {QDir::toNativeSeparators(busy.folder), LockHolderNote(busy.holder)})
            << Qt::endl;
    reportCalendarFiles(album, start, pages, sources->calendarFiles(), err);

    const QPageLayout layout(request.paper,
                             request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    const QSizeF pageMm =
        printShop ? sheetLayout.page.size() : PaperMillimetres(request.paper, request.landscape);
    reportLowResolution(album, motives, first, last, pageMm, request, err);
    const QString title = PrintJobTitle(album.Name);
    const TCalendarJob job =
        MakeCalendarJob(std::move(album), std::move(motives), first, last,
                        TPageEnvironment{FramesDir, holidaysFile, regional, sources});

    if (request.format == TExportRequest::Format::Pdf) {
        const TJobReport report =
            WriteCalendarPdf(TPdfRequest{request.output, layout, request.dpi, title,
                                         request.frontPage, pages, printShop},
                             job);
        if (!report.error.isEmpty()) {
            err << exportFailed(request.output, report.error) << Qt::endl;
            return 1;
        }
        reportDrawn(report, request.dpi, err);
        return drawnStatus(report);
    }
    if (!QDir().mkpath(request.output)) {
        err << FormatMessage(Translate(u"CliFolderNotMade"_s,
                                       u"Der Ordner \"%s\" kann nicht angelegt werden."_s),
                             {request.output})
            << Qt::endl;
        return 1;
    }
    PngSink png(request.output,
                printShop ? sheetLayout.sheetPx : layout.fullRectPixels(request.dpi).size(),
                request.dpi);
    std::optional<TSheetSink> sheet;
    if (printShop)
        sheet.emplace(png, printShop->sheet);
    TPageSink &sink = sheet ? static_cast<TPageSink &>(*sheet) : png;
    const auto fail = [&] {
        err << exportFailed(request.output, sink.error) << Qt::endl;
        return 1;
    };
    if (request.frontPage && !PrintFrontPage(sink, job.album, job.album.Images, pages))
        return fail();
    const TJobReport report = PrintCalendarPages(sink, job);
    if (!report.error.isEmpty() || !sink.finish())
        return fail();
    reportDrawn(report, request.dpi, err);
    return drawnStatus(report);
}
