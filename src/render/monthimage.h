#pragma once

#include "render/calfont.h"
#include "render/elements.h"
#include "render/holidays.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>

#include <functional>

class QPainter;

// The day grid of one month, drawn into a bitmap of a given size in one of three styles.
// Every text size follows from the bitmap's size; the font gives face, colour and style.
class TMonthImage {
public:
    TMonthImage(int width, int height);

    int FirstDayOfWeek = 1; // first column: 0 Sunday, 1 Monday
    QDateTime StartDate;    // only its year and month count
    bool SundayRed = true;
    TFont Font; // size is always replaced
    bool IncludeMonthName = true;
    int StartDay = 0; // days before it stay empty (0: no limit)
    int EndDay = 0;   // days after it stay empty (0: no limit)
    TCalendarStyle Style = csClassic;
    const THolyArray *Holidays = nullptr; // shared, ascending dates; none = no holidays
    QLocale Locale;                       // day and month names

    void SetSize(int width, int height);
    void DrawMonth();
    const QImage &Image() const { return m_image; }

    // Bisection over font sizes 1..1000 for the size whose measurement matches the target;
    // the font keeps the last probe (which may be one point above the largest that fits).
    static int FitFontSize(QFont &font, int target,
                           const std::function<int(const QFont &)> &measure);
    static QColor Darken(const QColor &colour, int percent);

    // The column of day 1 for the month and first weekday (0..6).
    static int FirstColumn(const QDate &firstOfMonth, int firstDayOfWeek);

private:
    QImage m_image;
};
