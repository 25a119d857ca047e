#pragma once

#include "imaging/picturememory.h"
#include "marks/moonphases.h"
#include "project/calfont.h"
#include "project/elements.h"
#include "render/holidays.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QTimeZone>

#include <functional>
#include <memory>

class QPainter;

// Where the parts of a month grid go, in pixels of its bitmap. Cells are rectangles whose
// right and bottom edges lie outside, one pixel wider than the column pitch so that
// neighbouring frames share their border line.
struct TGridLayout {
    int fontSize = 1;      // weekday names, the title, and the day numbers but in boxes
    int dayFontSize = 1;   // box style: day numbers
    int titleHeight = 0;   // 0 without the month title
    int cw = 0;            // column pitch
    int ch = 0;            // cell height
    int e = 0;             // gap between rows
    int x0 = 0;            // left edge of the first column
    int y = 0;             // reference line of the weekday header (line style: the days)
    int firstRow = 0;      // reference line of the first week (classic and box styles)
    int weekWidth = 0;     // the week numbers' column left of x0 (classic, box); 0: none
    int weekRowHeight = 0; // line style: the row of week numbers above the days
    int p() const { return ch + e; }
    QRect cell(int column, int row) const;
    QRect extent; // everything drawn, for a month of six weeks
};

// The day grid of one month, drawn into a bitmap of a given size in one of three styles.
// Every text size follows from the bitmap's size; the font gives face, colour and style.
class TMonthImage {
public:
    TMonthImage(int width, int height);
    ~TMonthImage();
    TMonthImage(const TMonthImage &) = default;
    TMonthImage &operator=(const TMonthImage &) = default;

    int FirstDayOfWeek = 1; // first column: 0 Sunday, 1 Monday
    QDateTime StartDate;    // only its year and month count
    bool SundayRed = true;
    TFont Font; // size is always replaced
    bool IncludeMonthName = true;
    int StartDay = 0; // days before it stay empty (0: no limit)
    int EndDay = 0;   // days after it stay empty (0: no limit)
    TCalendarStyle Style = csClassic;
    int LineWidth = 1; // of the grid's lines, in pixels: more on paper of a high resolution
    const THolyArray *Holidays = nullptr; // shared, ascending dates; none = no holidays
    bool ShowWeekNumbers = false;         // where a week begins, in the grid's font made smaller
    bool ShowMoonPhases = false;          // a symbol on the day of each principal phase
    QTimeZone Zone = QTimeZone::systemTimeZone(); // the moon phases' dates
    QLocale Locale;                               // day and month names

    void SetSize(int width, int height);
    // Bitmaps of a new size come from this memory when it holds one of that size (a page
    // printed before gave it back), and the bitmap goes back to it when this one goes.
    void ShareMemory(std::shared_ptr<TPictureMemory> memory) { m_memory = std::move(memory); }
    // The sizes and places DrawMonth uses. Text sizes are fitted to the bitmap and then
    // made smaller until a month of six weeks lies inside it.
    TGridLayout Layout();
    void DrawMonth();
    const QImage &Image() const { return m_image; }

    // Bisection over font sizes 1..1000: the largest size whose measurement is at most the
    // target (1 when none fits); the font keeps that size.
    static int FitFontSize(QFont &font, int target,
                           const std::function<int(const QFont &)> &measure);
    static QColor Darken(const QColor &colour, int percent);
    // Days of public holidays (and of the holidays list) and Sundays are red; days of
    // calendar-file events are this dark blue and underlined, which reads apart from red
    // also in grey.
    static QColor HolidayColour() { return QColor(255, 0, 0); }
    static QColor OwnDateColour() { return QColor(0, 60, 170); }

    // The column of day 1 for the month and first weekday (0..6).
    static int FirstColumn(const QDate &firstOfMonth, int firstDayOfWeek);

private:
    TGridLayout layoutFor(int fontSize, int boxCellHeight);
    int weekNumberOf(const QDate &day) const;
    QHash<QDate, TMoonPhase::Kind> moonPhasesOf(const QDate &first) const;

    QImage m_image;
    std::shared_ptr<TPictureMemory> m_memory;
};
