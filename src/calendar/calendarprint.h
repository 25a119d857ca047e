#pragma once

#include "calendar/calendarsetup.h"
#include "project/album.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;

// Where printed pages go: a printer, a PDF file or picture files.
class TPageSink {
public:
    virtual ~TPageSink() = default;
    // The painter for the next page; null when the page cannot be started (see error).
    virtual QPainter *beginPage() = 0;
    virtual bool endPage() = 0;
    // Ends the document or print job; false when it could not be completed.
    virtual bool finish() = 0;
    // The drawing area in device pixels and the device's resolution.
    virtual QSize paper() const = 0;
    virtual QSizeF dpi() const = 0;
    QString error;
};

// The pages of a printer or PDF writer: one painter, a new sheet for every page after the
// first. The device must outlive the sink; the job starts with the first page.
class TPagedDeviceSink : public TPageSink {
public:
    explicit TPagedDeviceSink(QPagedPaintDevice *device) : m_device(device) {}
    QPainter *beginPage() override;
    bool endPage() override { return true; }
    bool finish() override;
    QSize paper() const override;
    QSizeF dpi() const override;

private:
    QPagedPaintDevice *m_device;
    QPainter m_painter;
};

// The calendar pages to print: motives `first` to `last` (indexes), each in its month
// from the project's start. The job keeps its own copy of the project, so a worker can
// draw while the window lives on.
struct TCalendarJob {
    TAlbum album;
    QList<TMotive> motives; // with the texts of the pages printed
    int first = 0;
    int last = -1;
    TPageEnvironment environment;
};

// The one way printing and export make their job: `last` is cut to the motives there are.
TCalendarJob MakeCalendarJob(TAlbum album, QList<TMotive> motives, int first, int last,
                             TPageEnvironment environment);

struct TJobReport {
    int pages = 0;        // pages handed to the sink
    bool stopped = false; // stopped by the caller before the last page
    QString error;        // the sink failed (the job is incomplete)
    QStringList missingPictures;
};

// Draws the job's pages one after another, each page's picture decoded on another thread
// while the page before it is painted. `beforePage(index)` is asked before each page
// (the motive index) and stops the job when it returns false; the pages drawn so far
// are finished. The sink is not finished here.
TJobReport PrintCalendarPages(TPageSink &sink, const TCalendarJob &job,
                              const std::function<bool(int index)> &beforePage = {});

// The name of a calendar's print job: "Kelvo Pictarium - " and the calendar's title, or
// "(ohne Namen)" when it has none.
QString PrintJobTitle(const QString &calendarTitle);

// A PDF of the calendar: the front page first when asked for, then the job's pages.
struct TPdfRequest {
    QString file;
    QPageLayout layout;
    int dpi = 300;
    QString title;
    bool frontPage = false;
    int pageCount = 0; // calendar pages, whose motives the front page shows
};
TJobReport WriteCalendarPdf(const TPdfRequest &request, const TCalendarJob &job,
                            const std::function<bool(int index)> &beforePage = {});

// Draws the front page of `pages` calendar pages with the motives' pictures as its own
// page of the sink.
bool PrintFrontPage(TPageSink &sink, const TAlbum &album, const QStringList &pictures, int pages);
