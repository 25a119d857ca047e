#pragma once

#include "imaging/picturefile.h"
#include "imaging/picturememory.h"
#include "project/album.h"
#include "project/elements.h"
#include "render/monthimage.h"
#include "render/pagegeometry.h"
#include "render/pagemarks.h"
#include "render/pagetext.h"
#include "render/painttarget.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;

// One calendar page: six bands stacked between the margins, each with its title, month
// name, picture, picture title, description or month grid. The same code paints the
// preview and the printed page; the preview keeps the paper's proportions.
class TMonthPage {
public:
    TMonthPage();
    ~TMonthPage();
    TMonthPage(const TMonthPage &) = default;
    TMonthPage &operator=(const TMonthPage &) = default;

    QColor Color = Qt::white; // the paper on screen
    TPageMargins Borders;
    int FrameType = 0;       // 0 none, 1 single line, 2 double line
    QString FrameNameImages; // picture effect (its mask: Marks.effect)
    bool FitImage = false;
    // The picture fills its band edge to edge, cut to the band's proportions.
    bool FillImage = false;
    int StartDay = 0;
    int EndDay = 0;
    TElType ActiveArea = teNone;
    QString Notice = QStringLiteral("Kelvo Pictarium");
    bool FastDisplay = true; // on screen, JPEG pictures decode at reduced size
    TCalendarStyle Style = csClassic;
    TElements Elements;
    TMonthImage MonthImage;
    // Drawn when the picture element names no file: the sample page of a project without
    // motives shows a picture held in memory.
    QImage SamplePicture;

    // Pages printed one after the other share their memory: a page decodes its picture and
    // draws its month grid into memory an earlier page gave back when it went.
    void ShareMemory(std::shared_ptr<TPictureMemory> memory);
    // The holidays, calendar-file events and picture effect the page shows, gathered when
    // it is prepared: painting reads them, and no file.
    TPageMarks Marks;

    // Paints the page; returns the geometry used (invalid when nothing could be drawn).
    TPageGeometry Paint(const TPaintTarget &target);
    // Does the slow work of painting on paper ahead (the target's painter is not used):
    // decodes the picture for the target, with its effect, and draws the month grid. A
    // page may be prepared on another thread while an earlier one is painted; the next
    // Paint on the same target draws what was prepared.
    void Prepare(const TPaintTarget &target);

    // Whether the last page painted or prepared named a picture that could not be read
    // (its band stays empty).
    bool PictureMissing() const { return m_pictureMissing; }
    // Whether the last page painted lacks its month grid: its bitmap did not fit in memory.
    bool GridMissing() const { return m_gridMissing; }
    // The resolution of the last page's month grid where it is less than the paper's: a
    // grid larger than a bitmap may be (MaxGridBitmapSide, MaxGridBitmapPixels) is drawn
    // at a fraction of the paper's resolution and placed at its full size. 0 otherwise.
    double ReducedGridDpi() const { return m_reducedGridDpi; }

    // The largest month grid bitmap: JPEG (as PDFs embed pictures) takes at most 65,500
    // pixels a side; more than 128 million pixels (512 MB) is no picture for one band.
    static constexpr int MaxGridBitmapSide = 65000;
    static constexpr qint64 MaxGridBitmapPixels = 128LL * 1000 * 1000;

    // The month title of a band: long month name, a space and the four-digit year.
    QString MonthTitle() const;

    // A description as it is drawn: line breaks as Qt takes them, without the final break
    // each stored line ends with (Qt would count it as one more line).
    static QString DescriptionText(QString text);
    // The description's size: the largest of 4 to 28 points at which the text, wrapped
    // at the given width and centred, is at most the given height (4 when none fits).
    static int DescriptionFontSize(QFont font, QPaintDevice *device, int width, int height,
                                   const QString &text);

    // How an element's text is laid out on paper: a band of `paperBand` paper pixels on a
    // page `paperWref` pixels wide between its side margins, at the paper's resolution.
    // Nothing for an element without text.
    TLaidOutText LayOutText(const TCalElement &element, QSize paperBand, int paperWref,
                            QSizeF dpi) const;

private:
    void drawPicture(QPainter &p, const TPaintTarget &t, const TPageGeometry &g, const TRectL &r,
                     const QString &fileName);
    // Where the picture goes; decodes it (into the cache) for that place.
    TPicturePlacement placePicture(const TPaintTarget &t, const TPageGeometry &g, const TRectL &r,
                                   const QString &fileName);
    // The page laid out on the paper: the target's own layout, or for the preview the
    // layout of the paper it shows.
    TPageGeometry paperGeometry(const TPaintTarget &t, const TPageGeometry &g) const;
    // The month grid's bitmap: its size, its lines' width, and how large one of its pixels
    // shows on the target.
    struct GridBitmap {
        QSize size;
        int lineWidth = 0;
        double shown = 1;
        bool operator==(const GridBitmap &) const = default;
    };
    GridBitmap gridBitmap(const TPaintTarget &t, const TRectL &band, const TRectL &paperBand) const;
    void drawGrid(QPainter &p, const TPaintTarget &t, const TRectL &r, const GridBitmap &bitmap);
    // Draws the month grid's bitmap for a band.
    void drawGridBitmap(const GridBitmap &bitmap);
    void drawNotice(QPainter &p, const TPageGeometry &g);

    // The last picture loaded, for repaints of the same motive.
    struct CachedPicture {
        QString fileName;
        QSize shownSize; // the size it was decoded for; invalid: as loaded
        QString effect;  // the picture effect applied to it (on paper)
        QImage image;
        QSize fullSize;
    };
    // Decodes from `bytes` when it holds the file's bytes, read for its size. A valid
    // `screenAtLeast` decodes a JPEG picture reduced, keeping both sides at least that
    // large; a picture decoded before serves as long as it is that large.
    const CachedPicture &picture(const QString &fileName, QSize shownSize, QSize screenAtLeast,
                                 const QString &effect, TPictureBytes bytes);

    // A part of a bitmap scaled to the screen's device pixels (with its effect), kept for
    // the repaints that show it at the same size.
    struct ScreenBitmap {
        qint64 source = 0; // the cache key of the bitmap it was made from
        QRect part;
        QSize size;
        QString effect;
        QImage image;
    };
    // The page's picture effect applied, if it has one.
    void applyEffect(QImage &picture) const;
    const QImage &screenBitmap(ScreenBitmap &kept, const QImage &source, const QRect &part,
                               QSize deviceSize, double ratio, const QString &effect);

    CachedPicture m_cache;
    ScreenBitmap m_screenPicture;
    ScreenBitmap m_screenGrid;
    // The grid bitmap Prepare drew (one Paint uses it).
    GridBitmap m_preparedGrid;
    std::shared_ptr<TPictureMemory> m_memory;
    bool m_pictureMissing = false;
    bool m_gridMissing = false;
    double m_reducedGridDpi = 0;
};
