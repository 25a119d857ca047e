#include "app/exportcommand.h"

#include "common/regionalformat.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "render/frontpage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QtConcurrent>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A sequence of pages on one paint device: a PDF document, or one PNG per page.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual QPainter *beginPage() = 0; // null when the page cannot be drawn
    virtual bool endPage() = 0;
    virtual bool finish() = 0;
    virtual QSize paper() const = 0;
    QString error;
};

class PdfSink : public PageSink {
public:
    PdfSink(const QString &file, const QPageLayout &layout, int dpi, const QString &title)
        : m_writer(file)
    {
        m_writer.setResolution(dpi);
        m_writer.setPageLayout(layout);
        m_writer.setTitle(title);
        m_writer.setCreator(u"Kelvo Pictarium"_s);
    }
    QPainter *beginPage() override
    {
        if (!m_painter.isActive()) {
            if (!m_painter.begin(&m_writer)) {
                error = u"cannot write the file"_s;
                return nullptr;
            }
        } else if (!m_writer.newPage()) {
            error = u"cannot add a page"_s;
            return nullptr;
        }
        return &m_painter;
    }
    bool endPage() override { return true; }
    bool finish() override { return !m_painter.isActive() || m_painter.end(); }
    QSize paper() const override { return QSize(m_writer.width(), m_writer.height()); }

private:
    QPdfWriter m_writer;
    QPainter m_painter;
};

class PngSink : public PageSink {
public:
    PngSink(const QString &folder, QSize paper, int dpi)
        : m_folder(folder), m_paper(paper), m_dpi(dpi)
    {
    }
    QPainter *beginPage() override
    {
        m_image = QImage(m_paper, QImage::Format_RGB32);
        if (m_image.isNull()) {
            error = u"the page is too large for memory"_s;
            return nullptr;
        }
        const int dotsPerMeter = int(std::lround(m_dpi / 0.0254));
        m_image.setDotsPerMeterX(dotsPerMeter);
        m_image.setDotsPerMeterY(dotsPerMeter);
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        return m_painter.get();
    }
    bool endPage() override
    {
        m_painter.reset();
        const QString name = m_folder + u"/page-%1.png"_s.arg(++m_pages, 2, 10, QChar(u'0'));
        if (!m_image.save(name, "png")) {
            error = u"cannot write %1"_s.arg(QDir::toNativeSeparators(name));
            return false;
        }
        return true;
    }
    bool finish() override { return true; }
    QSize paper() const override { return m_paper; }

private:
    QString m_folder;
    QSize m_paper;
    int m_dpi;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
};

// A motive for the front page, decoded no larger than its cell needs.
} // namespace

int RunExportCommand(const TExportRequest &request, QTextStream &err)
{
    const QLocale regional = RegionalFormat::startupLocale();
    InitProgramFolders(StartupFromApplication());

    if (!QFileInfo(request.project).isFile()) {
        err << u"The project \"%1\" does not exist."_s.arg(request.project) << Qt::endl;
        return 1;
    }
    TAlbum album;
    album.FileName = request.project;
    const TProjectFileResult read = album.LoadFromFile(regional);
    if (!read.ok) {
        err << u"The project \"%1\" cannot be read: %2"_s.arg(request.project, read.error)
            << Qt::endl;
        return 1;
    }
    if (!read.warning.isEmpty())
        err << QString(read.warning).replace(u'\r', u' ') << Qt::endl;
    if (!album.UnreadValues.isEmpty())
        err << u"These values of the project cannot be read and take their defaults: %1"_s.arg(
                   album.UnreadValues.join(u", "_s))
            << Qt::endl;

    QList<TMotive> motives = LoadMotives(album);
    const QDate start = album.StartDate.date();
    const int pages = PageCount(int(motives.size()), start, request.end);
    if (pages <= 0 && !request.frontPage) {
        err << u"The project has no pictures that exist: there is no page to export."_s << Qt::endl;
        return 1;
    }
    int first = 0;
    int last = pages - 1;
    if (request.month >= 0) {
        if (request.month >= motives.size()) {
            err << u"There is no motive %1; the project has %2."_s.arg(request.month)
                       .arg(motives.size())
                << Qt::endl;
            return 2;
        }
        first = last = request.month;
    }
    LoadMotiveTexts(motives, first, last);

    const QPageLayout layout(QPageSize(request.paper),
                             request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    const QString title =
        u"Kelvo Pictarium - "_s +
        (album.Name.isEmpty() ? Translate(u"NoName"_s, u"(ohne Namen)"_s) : album.Name);
    std::unique_ptr<PageSink> sink;
    if (request.format == TExportRequest::Format::Pdf) {
        sink = std::make_unique<PdfSink>(request.output, layout, request.dpi, title);
    } else {
        if (!QDir().mkpath(request.output)) {
            err << u"The folder \"%1\" cannot be made."_s.arg(request.output) << Qt::endl;
            return 1;
        }
        sink = std::make_unique<PngSink>(request.output, layout.fullRectPixels(request.dpi).size(),
                                         request.dpi);
    }
    const QSizeF dpi(request.dpi, request.dpi);
    const auto fail = [&] {
        err << u"Cannot export to \"%1\": %2"_s.arg(request.output, sink->error) << Qt::endl;
        return 1;
    };

    if (request.frontPage) {
        QPainter *painter = sink->beginPage();
        if (!painter)
            return fail();
        TFrontPage front;
        front.Borders =
            TPageMargins{album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom};
        front.ImageCount = pages;
        front.MotiveCount = int(motives.size());
        front.Title = album.IndexTitle;
        front.TitleFont = album.IndexTitleFont.get();
        front.Text = &album.IndexText;
        front.TextFont = album.IndexTextFont.get();
        front.Motive = [&](int k, bool) {
            return TFrontPage::LoadMotivePicture(motives.at(k).path, sink->paper(), pages);
        };
        front.Paint(TPaintTarget{painter, false, {}, sink->paper(), dpi});
        if (!sink->endPage())
            return fail();
    }

    // Each page's picture is decoded on a worker while the page before it is painted.
    const auto effect = std::make_shared<TPictureEffect>(FramesDir);
    const QSize paper = sink->paper();
    const auto preparePage = [&](int index) {
        auto page = std::make_shared<TMonthPage>();
        page->ShareEffect(effect);
        page->MonthImage.Locale = regional;
        page->Notice = album.AdText;
        page->SetFilenameHolidays(HolidaysFile, regional);
        SetupMonthDisplay(*page, album, motives, index, start.addMonths(index), request.end);
        page->PreparePicture(TPaintTarget{nullptr, false, {}, paper, dpi});
        return page;
    };
    QFuture<std::shared_ptr<TMonthPage>> next = QtConcurrent::run(preparePage, first);
    // The worker uses this function's locals: it ends before they do, on every way out.
    const auto joinWorker = qScopeGuard([&next] { next.waitForFinished(); });
    for (int index = first; index <= last; ++index) {
        const std::shared_ptr<TMonthPage> page = next.result();
        if (index < last)
            next = QtConcurrent::run(preparePage, index + 1);
        QPainter *painter = sink->beginPage();
        if (!painter)
            return fail();
        page->Paint(TPaintTarget{painter, false, {}, paper, dpi});
        if (!sink->endPage())
            return fail();
    }
    if (!sink->finish())
        return fail();
    return 0;
}
