#include "render/monthimage.h"

#include "common/regionalformat.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Rectangles as left, top, right, bottom with right and bottom outside, as the grid's
// formulas have them.
struct Box {
    int left, top, right, bottom;
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
};

int roundHalfEven(double x)
{
    return int(std::nearbyint(x));
}

class Canvas {
public:
    Canvas(QImage &image, const QFont &font) : m_painter(&image), m_font(font)
    {
        m_painter.setFont(m_font);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    }

    QFont &font() { return m_font; }
    void applyFont() { m_painter.setFont(m_font); }
    void setBold(bool bold)
    {
        m_font.setBold(bold);
        applyFont();
    }
    void setPointSize(int size)
    {
        m_font.setPointSize(std::max(1, size));
        applyFont();
    }
    int height() { return QFontMetrics(m_font, m_painter.device()).height(); }
    int width(const QString &text)
    {
        return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(text);
    }

    void setColour(const QColor &colour) { m_painter.setPen(colour); }
    void text(const Box &box, int flags, const QString &text)
    {
        m_painter.drawText(box.rect(), flags, text);
    }
    // A one-pixel frame inside the box, in the line colour.
    void frame(const Box &box)
    {
        const QPen textPen = m_painter.pen();
        m_painter.setPen(Qt::black);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
        m_painter.setPen(textPen);
    }
    void fill(const Box &box, const QColor &colour) { m_painter.fillRect(box.rect(), colour); }
    void line(int x1, int y1, int x2, int y2)
    {
        const QPen textPen = m_painter.pen();
        m_painter.setPen(Qt::black);
        m_painter.drawLine(x1, y1, x2 - 1, y2);
        m_painter.setPen(textPen);
    }

private:
    QPainter m_painter;
    QFont m_font;
};

// Walks the holiday table along the days of the month.
class HolidayCursor {
public:
    explicit HolidayCursor(const THolyArray *table) : m_table(table) {}

    const THoliday *at(const QDate &day)
    {
        if (!m_table)
            return nullptr;
        while (m_index < m_table->size() && m_table->at(m_index).Date < day)
            ++m_index;
        if (m_index < m_table->size() && m_table->at(m_index).Date == day)
            return &m_table->at(m_index);
        return nullptr;
    }

private:
    const THolyArray *m_table;
    qsizetype m_index = 0;
};

} // namespace

TMonthImage::TMonthImage(int width, int height)
    : StartDate(QDateTime::currentDateTime()), Font{QFont(u"Tahoma"_s), clBlack},
      Locale(RegionalFormat::startupLocale()),
      m_image(std::max(1, width), std::max(1, height), QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
}

void TMonthImage::SetSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_image.size() == QSize(width, height))
        return;
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

int TMonthImage::FitFontSize(QFont &font, int target,
                             const std::function<int(const QFont &)> &measure)
{
    int lower = 1;
    int upper = 1000;
    int probe = lower;
    while (upper - lower > 1) {
        probe = lower + (upper - lower) / 2;
        font.setPointSize(probe);
        if (measure(font) > target)
            upper = probe;
        else
            lower = probe;
    }
    font.setPointSize(probe);
    return probe;
}

QColor TMonthImage::Darken(const QColor &colour, int percent)
{
    if (percent <= 0)
        return colour;
    const auto darker = [percent](int v) { return v - v * percent / 100; };
    return QColor(darker(colour.red()), darker(colour.green()), darker(colour.blue()));
}

int TMonthImage::FirstColumn(const QDate &firstOfMonth, int firstDayOfWeek)
{
    const int weekday = firstOfMonth.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    const int column = weekday - 1 - firstDayOfWeek;
    return column < 0 ? 6 : column;
}

void TMonthImage::DrawMonth()
{
    const int W = m_image.width();
    const int H = m_image.height();
    const QDate first(StartDate.date().year(), StartDate.date().month(), 1);
    const int N = first.daysInMonth();
    const QColor C0 = colorFromValue(Font.Color);
    const QColor red(255, 0, 0);
    QStringList dayNames; // Sunday first
    for (int d = 0; d < 7; ++d)
        dayNames << Locale.dayName(d == 0 ? 7 : d, QLocale::LongFormat).left(2);

    Canvas canvas(m_image, Font.Font);
    canvas.setColour(C0);

    // 1. The size of the texts.
    QFont &font = canvas.font();
    int fs = 0;
    if (Style == csLine) {
        const QString probe = QString(31, u' ') + QString(62, u'X') + QString(31, u' ');
        fs = FitFontSize(font, W, [&](const QFont &f) {
            return QFontMetrics(f, &m_image).horizontalAdvance(probe);
        });
    } else {
        fs = FitFontSize(font, roundHalfEven(H / 9.5),
                         [&](const QFont &f) { return QFontMetrics(f, &m_image).height(); });
    }
    canvas.applyFont();

    // 2. The background.
    canvas.fill(Box{0, 0, W, H}, Qt::white);

    // 3. The title.
    int d = 0;
    if (IncludeMonthName) {
        const QString title = Locale.monthName(first.month(), QLocale::LongFormat) + u' ' +
                              QString::number(first.year());
        canvas.setBold(true);
        d = canvas.height();
        const int tw = canvas.width(title);
        canvas.text(Box{W / 2 - tw / 2, d, W, H}, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    title);
    }

    // 4. The geometry of the style.
    int cw = 0, ch = 0, e = 0, x0 = 0;
    int y = 0;
    switch (Style) {
    case csClassic:
        cw = canvas.width(u"  XX  "_s);
        ch = canvas.height();
        e = roundHalfEven(ch / 5.0);
        x0 = W / 2 - (7 * cw) / 2;
        y = d + e;
        break;
    case csBlock:
        cw = roundHalfEven(W * 0.9 / 7);
        ch = roundHalfEven((H - 4) / 8.0);
        e = roundHalfEven(ch / 5.0);
        x0 = W / 2 - (7 * cw + 1) / 2;
        y = d + e;
        canvas.frame(Box{x0, y - e / 2, x0 + 7 * cw + 1, y + ch + e / 2 + e % 2});
        break;
    case csLine:
        cw = canvas.width(u" XX "_s);
        ch = canvas.height();
        e = roundHalfEven(ch / 5.0);
        x0 = W / 2 - (cw * N) / 2;
        y = d + e;
        break;
    }
    const int p = ch + e;
    const auto cell = [&](int column, int row) {
        return Box{x0 + column * cw, row - e / 2, x0 + column * cw + cw + 1,
                   row + ch + e / 2 + e % 2};
    };
    HolidayCursor holidays(Holidays);

    // 5. The weekday header.
    if (Style != csLine) {
        for (int c = 0; c < 7; ++c) {
            Box label = cell(c, y);
            if (Style == csBlock) {
                canvas.fill(label, Darken(Qt::white, 10));
                canvas.frame(label);
                label.top += 1;
                label.bottom = label.top + y + ch + e;
            }
            canvas.setBold(true);
            canvas.text(label, Qt::AlignCenter | Qt::TextSingleLine,
                        dayNames[(FirstDayOfWeek + c) % 7]);
            canvas.setBold(false);
        }
        if (Style == csClassic) {
            canvas.line(x0, y + p, x0 + 7 * cw, y + p);
            y += p;
        }
    }

    // 6. The line style: all days in one row, the holidays listed below.
    if (Style == csLine) {
        const int rows = p > 0 ? H / p : 0;
        int j = 1, cx = 0, cwMax = 0;
        for (int k = 1; k <= N; ++k) {
            const QDate day = first.addDays(k - 1);
            canvas.setColour(C0);
            if (const THoliday *holiday = holidays.at(day)) {
                if (j >= rows - 3) {
                    j = 1;
                    cx += cwMax;
                    cwMax = 0;
                }
                const QString text = QString::number(k) + u". "_s + holiday->Name;
                canvas.text(Box{x0 + cx, y - e / 2 + (j + 3) * p - e, W, H},
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
                cwMax = std::max(cwMax, canvas.width(text) + 20);
                ++j;
                canvas.setColour(red);
            }
            if (SundayRed && day.dayOfWeek() == 7)
                canvas.setColour(red);
            const Box dayCell = cell(k - 1, y);
            canvas.text(dayCell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                        QString::number(k));
            canvas.setColour(Qt::black);
            canvas.text(Box{dayCell.left, dayCell.top + p, dayCell.right, dayCell.bottom + p},
                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                        Locale.dayName(day.dayOfWeek(), QLocale::LongFormat).left(2));
            canvas.setColour(C0);
        }
        return;
    }

    // 7. The day rows of the classic and box styles.
    int fsb = fs;
    if (Style == csBlock) {
        QFont boxFont = font;
        fsb = FitFontSize(boxFont, ch / 2,
                          [&](const QFont &f) { return QFontMetrics(f, &m_image).height(); });
    }
    int r = y + p - 1;
    int c = FirstColumn(first, FirstDayOfWeek);
    for (int k = 1; k <= N; ++k) {
        const QDate day = first.addDays(k - 1);
        const THoliday *holiday = holidays.at(day);
        if ((SundayRed && day.dayOfWeek() == 7) || holiday)
            canvas.setColour(red);
        if ((StartDay == 0 || k >= StartDay) && (EndDay == 0 || k <= EndDay)) {
            Box box = cell(c, r);
            if (Style == csBlock) {
                canvas.frame(box);
                box.top += 1;
                box.right -= 1;
                canvas.setPointSize(fsb);
                canvas.text(box, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                            QString::number(k) + u' ');
                if (holiday) {
                    box.top += canvas.height();
                    box.bottom = r + p - 2;
                    canvas.setPointSize(std::max(1, fsb - 1));
                    box.right -= canvas.width(u" "_s);
                    canvas.setColour(C0);
                    canvas.text(box, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                                holiday->Name);
                }
            } else {
                canvas.text(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                            QString::number(k));
            }
        }
        canvas.setColour(C0);
        if (c == 6) {
            c = 0;
            r += p - 1;
        } else {
            ++c;
        }
    }
}
