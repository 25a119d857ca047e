#pragma once

#include "calendar/calendarsetup.h"
#include "project/album.h"
#include "render/sheetlayout.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class TPictureOutput;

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
    // How far the painter reaches past the paper on each side into a bleed (device pixels).
    virtual QMargins bleed() const { return {}; }
    // Where the pages' pictures go instead of the painter; null: to the painter.
    virtual TPictureOutput *pictures() const { return nullptr; }
    QString error;
};

// A print shop's sheet around each page of another sink: the page is drawn into its place
// on the sheet (below a binding strip), may continue into the bleed, and gets crop marks
// when asked. The other sink's paper is the whole sheet.
class TSheetSink : public TPageSink {
public:
    TSheetSink(TPageSink &sheet, const TSheetFormat &format);
    QPainter *beginPage() override;
    bool endPage() override;
    bool finish() override;
    QSize paper() const override { return m_layout.pagePx.size(); }
    QSizeF dpi() const override { return m_sheet.dpi(); }
    QMargins bleed() const override { return m_layout.bleedPx; }
    TPictureOutput *pictures() const override { return m_pictures; }
    void setPictures(TPictureOutput *pictures) { m_pictures = pictures; }
    const TSheetLayout &layout() const { return m_layout; }

private:
    TPageSink &m_sheet;
    bool m_cropMarks;
    TSheetLayout m_layout;
    QPainter *m_painter = nullptr;
    TPictureOutput *m_pictures = nullptr;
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
    // The least resolution a page's month grid was drawn at, where the page is too large
    // for a grid at the paper's (0: every grid at the paper's resolution).
    double reducedGridDpi = 0;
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

// What a print shop gets besides the pages: the sheet around them and, for PDF/X, the
// colour profile of the printing condition.
struct TPrintShopRequest {
    TSheetFormat sheet;
    bool pdfx = false;
    QString cmykProfile; // empty: the default profile
};

// Why a print shop's PDF cannot be made (a translated sentence): the sheet cannot be laid
// out, or the colour profile PDF/X needs cannot be used. Empty when it can.
QString PrintShopProblem(const TPrintShopRequest &request);

// A PDF of the calendar: the front page first when asked for, then the job's pages.
struct TPdfRequest {
    QString file;
    QPageLayout layout; // without a print shop's sheet
    int dpi = 300;
    QString title;
    bool frontPage = false;
    int pageCount = 0; // calendar pages, whose motives the front page shows
    std::optional<TPrintShopRequest> printShop = std::nullopt;
};
// What `beforePage` is asked with once the pages of a print shop's PDF are drawn, before
// they are made into its file (for PDF/X the longer part): false stops without a file.
constexpr int FinishingDocument = -1;
TJobReport WriteCalendarPdf(const TPdfRequest &request, const TCalendarJob &job,
                            const std::function<bool(int index)> &beforePage = {});

// Draws the front page of `pages` calendar pages with the motives' pictures as its own
// page of the sink.
bool PrintFrontPage(TPageSink &sink, const TAlbum &album, const QStringList &pictures, int pages);
