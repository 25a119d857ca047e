#include "calendar/calendarprint.h"

#include "common/safewrite.h"
#include "i18n/babylon.h"
#include "render/frontpage.h"
#include "render/monthpage.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QtConcurrent>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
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
    const auto effect = std::make_shared<TPictureEffect>(job.environment.framesDir);
    const auto memory = std::make_shared<TPictureMemory>();
    const QSize paper = sink.paper();
    const QSizeF dpi = sink.dpi();
    const QDate start = job.album.StartDate.date();
    const auto preparePage = [&](int index) {
        auto page = std::make_shared<TMonthPage>();
        page->ShareEffect(effect);
        page->ShareMemory(memory);
        PreparePage(*page, job.album, job.motives.at(index), index, start.addMonths(index),
                    job.environment);
        page->Prepare(TPaintTarget{nullptr, false, {}, paper, dpi});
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
        page->Paint(TPaintTarget{painter, false, {}, paper, dpi});
        if (page->PictureMissing())
            report.missingPictures << QDir::toNativeSeparators(job.motives.at(index).path);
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
    front.Motive = [&](int k, bool) {
        return TFrontPage::LoadMotivePicture(QDir::fromNativeSeparators(pictures.at(k)), paper,
                                             pages);
    };
    front.Paint(TPaintTarget{painter, false, {}, paper, sink.dpi()});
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

TJobReport WriteCalendarPdf(const TPdfRequest &request, const TCalendarJob &job,
                            const std::function<bool(int index)> &beforePage)
{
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
    if (request.frontPage &&
        !PrintFrontPage(sink, job.album, job.album.Images, request.pageCount)) {
        report.error = sink.error;
        return report;
    }
    report = PrintCalendarPages(sink, job, beforePage);
    if (!sink.finish() && report.error.isEmpty())
        report.error = u"the file cannot be written"_s;
    if (report.error.isEmpty()) {
        if (const TWriteResult written = output.commit(); !written.ok)
            report.error = written.error;
    }
    return report;
}
