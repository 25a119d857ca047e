#include "calendar/calendarprint.h"

#include "common/safewrite.h"
#include "i18n/babylon.h"
#include "printshop/cmykcolours.h"
#include "printshop/cmykpicturequeue.h"
#include "printshop/printshoppdf.h"
#include "render/frontpage.h"
#include "render/monthpage.h"
#include "render/pictureoutput.h"

#include <QBuffer>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QtConcurrent>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

using namespace Qt::StringLiterals;

QPainter *TPagedDeviceSink::beginPage()
{
    if (!m_painter.isActive()) {
        if (!m_painter.begin(m_device)) {
            error = u"the job cannot be started"_s;
            return nullptr;
        }
    } else if (!m_device->newPage()) {
        error = u"no new page can be started"_s;
        return nullptr;
    }
    return &m_painter;
}

bool TPagedDeviceSink::finish()
{
    return !m_painter.isActive() || m_painter.end();
}

QSize TPagedDeviceSink::paper() const
{
    return QSize(m_device->width(), m_device->height());
}

QSizeF TPagedDeviceSink::dpi() const
{
    return QSizeF(m_device->logicalDpiX(), m_device->logicalDpiY());
}

TSheetSink::TSheetSink(TPageSink &sheet, const TSheetFormat &format)
    : m_sheet(sheet), m_cropMarks(format.cropMarks),
      m_layout(LayoutSheet(format, sheet.dpi().width()))
{
}

QPainter *TSheetSink::beginPage()
{
    m_painter = m_sheet.beginPage();
    if (!m_painter) {
        error = m_sheet.error;
        return nullptr;
    }
    m_painter->save();
    if (m_cropMarks)
        DrawCropMarks(*m_painter, m_layout);
    // Nothing of the page reaches past the bleed into the marks' room.
    m_painter->setClipRect(m_layout.pagePx.marginsAdded(m_layout.bleedPx));
    m_painter->translate(m_layout.pagePx.topLeft());
    return m_painter;
}

bool TSheetSink::endPage()
{
    if (m_painter)
        m_painter->restore();
    m_painter = nullptr;
    if (!m_sheet.endPage()) {
        error = m_sheet.error;
        return false;
    }
    return true;
}

bool TSheetSink::finish()
{
    if (!m_sheet.finish()) {
        error = m_sheet.error;
        return false;
    }
    return true;
}

namespace {

// Pages are prepared ahead of the one painted on threads of their own: decoding is most of
// a page's work. Two more pages than there are decoding threads may wait ready, so that the
// decoders keep going while a page with a large picture is painted and written. Each page
// waiting holds its decoded picture, which bounds the memory.
int decodingThreads()
{
    return std::clamp(QThread::idealThreadCount(), 2, 4);
}

} // namespace

TJobReport PrintCalendarPages(TPageSink &sink, const TCalendarJob &job,
                              const std::function<bool(int index)> &beforePage)
{
    TJobReport report;
    if (job.first > job.last)
        return report;
    const auto memory = std::make_shared<TPictureMemory>();
    const QSize paper = sink.paper();
    const QSizeF dpi = sink.dpi();
    const QMargins bleed = sink.bleed();
    const QDate start = job.album.StartDate.date();
    const auto preparePage = [&](int index) {
        auto page = std::make_shared<TMonthPage>();
        page->ShareMemory(memory);
        PreparePage(*page, job.album, job.motives.at(index), index, start.addMonths(index),
                    job.environment);
        page->Prepare(TPaintTarget{nullptr, false, {}, paper, dpi, bleed});
        return page;
    };
    // The workers use this function's locals: the pool, made after them, waits for the
    // pages it prepares when it goes, on every way out.
    QThreadPool workers;
    workers.setMaxThreadCount(decodingThreads());
    const int pagesAhead = workers.maxThreadCount() + 2;
    std::deque<QFuture<std::shared_ptr<TMonthPage>>> ahead;
    int nextToPrepare = job.first;
    const auto prepareAhead = [&] {
        while (int(ahead.size()) < pagesAhead && nextToPrepare <= job.last)
            ahead.push_back(QtConcurrent::run(&workers, preparePage, nextToPrepare++));
    };
    prepareAhead();
    for (int index = job.first; index <= job.last; ++index) {
        if (beforePage && !beforePage(index)) {
            report.stopped = true;
            break;
        }
        const std::shared_ptr<TMonthPage> page = ahead.front().result();
        ahead.pop_front();
        prepareAhead();
        QPainter *painter = sink.beginPage();
        if (!painter) {
            report.error = sink.error;
            break;
        }
        page->Paint(TPaintTarget{painter, false, {}, paper, dpi, bleed, sink.pictures()});
        if (page->PictureMissing())
            report.missingPictures << QDir::toNativeSeparators(job.motives.at(index).path);
        if (page->GridMissing()) {
            report.error = u"the month grid of the page of %1 is too large for memory"_s.arg(
                page->MonthTitle());
            break;
        }
        if (page->ReducedGridDpi() > 0 &&
            (report.reducedGridDpi == 0 || page->ReducedGridDpi() < report.reducedGridDpi))
            report.reducedGridDpi = page->ReducedGridDpi();
        if (!sink.endPage()) {
            report.error = sink.error;
            break;
        }
        ++report.pages;
    }
    return report;
}

bool PrintFrontPage(TPageSink &sink, const TAlbum &album, const QStringList &pictures, int pages)
{
    QPainter *painter = sink.beginPage();
    if (!painter)
        return false;
    TFrontPage front;
    front.Borders =
        TPageMargins{album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom};
    front.ImageCount = pages;
    front.MotiveCount = int(pictures.size());
    front.Title = album.IndexTitle;
    front.TitleFont = album.IndexTitleFont.get();
    front.Text = &album.IndexText;
    front.TextFont = album.IndexTextFont.get();
    const QSize paper = sink.paper();
    front.Motive = [&](int k, bool, QSize) {
        return TFrontPage::LoadMotivePicture(QDir::fromNativeSeparators(pictures.at(k)), paper,
                                             pages);
    };
    front.Paint(TPaintTarget{painter, false, {}, paper, sink.dpi(), sink.bleed(), sink.pictures()});
    return sink.endPage();
}

TCalendarJob MakeCalendarJob(TAlbum album, QList<TMotive> motives, int first, int last,
                             TPageEnvironment environment)
{
    TCalendarJob job;
    job.album = std::move(album);
    job.motives = std::move(motives);
    job.first = std::max(0, first);
    job.last = std::min(last, int(job.motives.size()) - 1);
    job.environment = std::move(environment);
    return job;
}

QString PrintJobTitle(const QString &calendarTitle)
{
    return u"Kelvo Pictarium - "_s +
           (calendarTitle.isEmpty() ? Translate(u"NoName"_s, u"(ohne Namen)"_s) : calendarTitle);
}

QString PrintShopProblem(const TPrintShopRequest &request)
{
    if (const QString problem = SheetFormatProblem(request.sheet); !problem.isEmpty())
        return problem;
    if (!request.pdfx)
        return {};
    return CmykProfileProblem(request.cmykProfile.isEmpty() ? DefaultCmykProfile()
                                                            : request.cmykProfile);
}

namespace {

// A print shop's pictures converted to CMYK while the pages are drawn: the painter draws a
// stand-in in each picture's place, which the finished PDF replaces.
class TStandInPictures : public TPictureOutput {
public:
    explicit TStandInPictures(TCmykPictureQueue &queue) : m_queue(queue) {}

    void drawPicture(QPainter &painter, const QRectF &target, const QImage &picture,
                     TPictureKind kind) override
    {
        // A picture with transparency goes as it is: the finished PDF refuses it, as PDF/X
        // has no transparency.
        if (picture.hasAlphaChannel()) {
            painter.drawImage(target, picture);
            return;
        }
        painter.drawImage(target, m_queue.standIn(picture, kind == TPictureKind::Graphic
                                                               ? TCmykPictureKind::Graphic
                                                               : TCmykPictureKind::Photo));
    }

private:
    TCmykPictureQueue &m_queue;
};

// The front page first when asked for, then the job's pages; the sink is finished.
TJobReport printDocument(TPageSink &sink, const TPdfRequest &request, const TCalendarJob &job,
                         const std::function<bool(int index)> &beforePage)
{
    TJobReport report;
    if (request.frontPage &&
        !PrintFrontPage(sink, job.album, job.album.Images, request.pageCount)) {
        report.error = sink.error;
        return report;
    }
    report = PrintCalendarPages(sink, job, beforePage);
    if (!sink.finish() && report.error.isEmpty())
        report.error = u"the file cannot be written"_s;
    return report;
}

TJobReport writePrintShopPdf(const TPdfRequest &request, const TCalendarJob &job,
                             const std::function<bool(int index)> &beforePage)
{
    const TPrintShopRequest &shop = *request.printShop;
    TJobReport report;
    report.error = PrintShopProblem(shop);
    if (!report.error.isEmpty())
        return report;
    const QString profile = shop.cmykProfile.isEmpty() ? DefaultCmykProfile() : shop.cmykProfile;
    const TSheetLayout sheet = LayoutSheet(shop.sheet, request.dpi);
    // Qt makes a page whole points large: it is made large enough here, and the boxes set
    // afterwards give the sheet its exact size.
    const QSize points(int(std::ceil(sheet.sheet.width() / 25.4 * 72)),
                       int(std::ceil(sheet.sheet.height() / 25.4 * 72)));
    // For PDF/X the pictures are converted while the pages are drawn. A profile LittleCMS
    // cannot read gets no queue: the finishing step says so.
    const auto colours = shop.pdfx ? std::make_shared<const TCmykColours>(profile) : nullptr;
    std::optional<TCmykPictureQueue> cmykPictures;
    if (colours && colours->ok())
        cmykPictures.emplace(colours);
    std::optional<TStandInPictures> standIns;
    if (cmykPictures)
        standIns.emplace(*cmykPictures);
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(request.dpi);
        writer.setPageLayout(QPageLayout(QPageSize(points, u"Sheet"_s, QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(request.title);
        writer.setCreator(u"Kelvo Pictarium"_s);
        TPagedDeviceSink device(&writer);
        TSheetSink sink(device, shop.sheet);
        if (standIns)
            sink.setPictures(&*standIns);
        report = printDocument(sink, request, job, beforePage);
    }
    if (!report.error.isEmpty())
        return report;
    if (!report.stopped && beforePage && !beforePage(FinishingDocument)) {
        report.stopped = true;
        return report;
    }
    const TPrintShopResult written =
        WritePrintShopPdf(pdf, TSheetBoxes{sheet.sheet, sheet.bleed, sheet.trim},
                          TPrintShopOptions{shop.pdfx, profile, request.title}, request.file,
                          cmykPictures ? &*cmykPictures : nullptr);
    if (!written.ok)
        report.error = written.error;
    return report;
}

} // namespace

TJobReport WriteCalendarPdf(const TPdfRequest &request, const TCalendarJob &job,
                            const std::function<bool(int index)> &beforePage)
{
    if (request.printShop)
        return writePrintShopPdf(request, job, beforePage);
    // QPdfWriter does not notice a write that fails (a full disk would leave a cut file
    // behind and report success): the document goes out as it is made through a stream
    // that keeps the first failure, and replaces the file only when all of it went out.
    TJobReport report;
    TSafeFileStream output(request.file);
    if (!output.open(QIODevice::WriteOnly)) {
        report.error = output.failure().error;
        return report;
    }
    QPdfWriter writer(&output);
    writer.setResolution(request.dpi);
    writer.setPageLayout(request.layout);
    writer.setTitle(request.title);
    writer.setCreator(u"Kelvo Pictarium"_s);
    TPagedDeviceSink sink(&writer);
    report = printDocument(sink, request, job, beforePage);
    if (report.error.isEmpty()) {
        if (const TWriteResult written = output.commit(); !written.ok)
            report.error = written.error;
    }
    return report;
}
