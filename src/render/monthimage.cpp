#include "render/monthimage.h"

#include "common/regionalformat.h"
#include "common/textsafety.h"
#include "marks/moonphases.h"
#include "marks/weeknumbers.h"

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
    Canvas(QImage &image, const QFont &font, int lineWidth)
        : m_painter(&image), m_font(font), m_lineWidth(std::max(1, lineWidth))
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
    QColor colour() const { return m_painter.pen().color(); }
    QFontMetrics metrics() const { return QFontMetrics(m_font, m_painter.device()); }
    void text(const Box &box, int flags, const QString &text)
    {
        m_painter.drawText(box.rect(), flags, WithoutDirectionControls(text));
    }
    // A frame of the line width inside the box, in the line colour.
    void frame(const Box &box)
    {
        const int w = std::min({m_lineWidth, box.right - box.left, box.bottom - box.top});
        if (w <= 0)
            return;
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        m_painter.fillRect(box.left, box.top, width, w, Qt::black);
        m_painter.fillRect(box.left, box.bottom - w, width, w, Qt::black);
        m_painter.fillRect(box.left, box.top, w, height, Qt::black);
        m_painter.fillRect(box.right - w, box.top, w, height, Qt::black);
    }
    void fill(const Box &box, const QColor &colour) { m_painter.fillRect(box.rect(), colour); }
    // The mark of a day with a calendar-file event: a bar under its number, whose text box
    // is `box` (aligned by `flags`), as wide as the number. Returns the bar's bottom.
    int underline(const Box &box, int flags, const QString &number, const QColor &colour)
    {
        const int w = width(number);
        const int thickness = std::max(m_lineWidth, int(std::lround(height() * 0.1)));
        int left = (box.left + box.right - w) / 2;
        if (flags & Qt::AlignRight)
            left = box.right - w;
        const int top = std::min(box.top + height(), box.bottom - thickness);
        fill(Box{left, top, left + w, top + thickness}, colour);
        return top + thickness;
    }
    // The symbol of a moon phase in a circle of the diameter, its top left at x, y: new
    // moon filled, full moon open, the quarters half filled (lit side right at first
    // quarter, left at last quarter).
    void moon(int x, int y, int diameter, TMoonPhase::Kind kind, const QColor &colour)
    {
        const QRectF circle(x + 0.5, y + 0.5, diameter - 1.0, diameter - 1.0);
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setPen(QPen(colour, std::max(1.0, m_lineWidth * 0.75)));
        m_painter.setBrush(kind == TMoonPhase::Kind::NewMoon ? QBrush(colour) : QBrush());
        m_painter.drawEllipse(circle);
        if (kind == TMoonPhase::Kind::FirstQuarter || kind == TMoonPhase::Kind::LastQuarter) {
            // The dark half is filled.
            const int start = kind == TMoonPhase::Kind::FirstQuarter ? 90 : -90;
            m_painter.setBrush(colour);
            m_painter.drawChord(circle, start * 16, 180 * 16);
        }
        m_painter.restore();
    }
    // A horizontal line from x1 to x2 (exclusive), of the line width, downwards from y.
    void horizontalLine(int x1, int x2, int y)
    {
        m_painter.fillRect(x1, y, x2 - x1, m_lineWidth, Qt::black);
    }

private:
    QPainter m_painter;
    QFont m_font;
    int m_lineWidth;
};

// The entries of one day: red when one of them is a public holiday, marked when one is
// an event of a calendar file, every name shown.
struct DayEntries {
    QStringList names;
    bool red = false;
    bool own = false;     // one of them is an event of a calendar file
    bool onlyOwn = false; // all of them are
    explicit operator bool() const { return !names.isEmpty(); }
};

// Walks the holiday table along the days of the month.
class HolidayCursor {
public:
    explicit HolidayCursor(const THolyArray *table) : m_table(table) {}

    DayEntries at(const QDate &day)
    {
        DayEntries entries;
        if (!m_table)
            return entries;
        while (m_index < m_table->size() && m_table->at(m_index).Date < day)
            ++m_index;
        entries.onlyOwn = true;
        for (qsizetype i = m_index; i < m_table->size() && m_table->at(i).Date == day; ++i) {
            const THoliday &entry = m_table->at(i);
            entries.names.append(entry.Name);
            entries.red = entries.red || (entry.IsPublic && !entry.IsOwnDate);
            entries.own = entries.own || entry.IsOwnDate;
            entries.onlyOwn = entries.onlyOwn && entry.IsOwnDate;
        }
        entries.onlyOwn = entries.onlyOwn && entries.own;
        return entries;
    }

private:
    const THolyArray *m_table;
    qsizetype m_index = 0;
};

// The names of a day's box: one name as it wraps; several one to a line, cut to the box's
// width, and where not all fit, as many as fit with "+n" for the rest, so that the box
// shows that there are more.
QString namesThatFit(const QStringList &names, const Box &box, Canvas &canvas)
{
    if (names.size() == 1)
        return names.first();
    const int lineHeight = std::max(1, canvas.height());
    const int lines = std::max(1, (box.bottom - box.top) / lineHeight);
    const int width = box.right - box.left;
    const QFontMetrics metrics = canvas.metrics();
    QStringList shown;
    const qsizetype fitting = std::min<qsizetype>(names.size(), lines);
    for (qsizetype i = 0; i < fitting; ++i)
        shown << metrics.elidedText(names.at(i), Qt::ElideRight, width);
    if (fitting < names.size()) {
        // The last line that fits keeps its name, shortened, and says how many follow.
        const QString more = u" +"_s + QString::number(names.size() - fitting);
        shown.last() = metrics.elidedText(names.at(fitting - 1), Qt::ElideRight,
                                          width - metrics.horizontalAdvance(more)) +
                       more;
    }
    return shown.join(u'\n');
}

} // namespace

TMonthImage::TMonthImage(int width, int height)
    : StartDate(QDateTime::currentDateTime()), Font{QFont(u"Tahoma"_s), clBlack},
      Locale(RegionalFormat::startupLocale()),
      m_image(std::max(1, width), std::max(1, height), QImage::Format_RGB32)
{
    InstallFaceSubstitutes();
    m_image.fill(Qt::white);
}

TMonthImage::~TMonthImage()
{
    if (m_memory)
        m_memory->giveBack(std::move(m_image));
}

void TMonthImage::SetSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_image.size() == QSize(width, height))
        return;
    QImage reused =
        m_memory ? m_memory->takeImage(QSize(width, height), QImage::Format_RGB32) : QImage();
    if (m_memory)
        m_memory->giveBack(std::move(m_image));
    m_image = reused.isNull() ? QImage(width, height, QImage::Format_RGB32) : std::move(reused);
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
    // The last probe may be one point too large: the largest size that fits is `lower`.
    Q_UNUSED(probe);
    font.setPointSize(lower);
    return lower;
}

QColor TMonthImage::Darken(const QColor &colour, int percent)
{
    if (percent <= 0)
        return colour;
    const auto darker = [percent](int v) { return v - v * percent / 100; };
    return QColor(darker(colour.red()), darker(colour.green()), darker(colour.blue()));
}

QHash<QDate, TMoonPhase::Kind> TMonthImage::moonPhasesOf(const QDate &first) const
{
    QHash<QDate, TMoonPhase::Kind> phases;
    if (!ShowMoonPhases)
        return phases;
    // A day before and after: the zone may move a phase into the month.
    const QDateTime from(first.addDays(-1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(first.addMonths(1).addDays(1), QTime(0, 0), QTimeZone::utc());
    for (const TMoonPhase &phase : MoonPhases(from, to)) {
        const QDate day = PhaseDate(phase, Zone);
        if (day.year() == first.year() && day.month() == first.month())
            phases.insert(day, phase.kind);
    }
    return phases;
}

int TMonthImage::weekNumberOf(const QDate &day) const
{
    return WeekNumber(day, FirstDayOfWeek == 1);
}

int TMonthImage::FirstColumn(const QDate &firstOfMonth, int firstDayOfWeek)
{
    const int weekday = firstOfMonth.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    const int column = weekday - 1 - firstDayOfWeek;
    return column < 0 ? 6 : column;
}

QRect TGridLayout::cell(int column, int row) const
{
    return QRect(x0 + column * cw, row - e / 2, cw + 1, ch + e / 2 + e % 2 + e / 2);
}

TGridLayout TMonthImage::layoutFor(int fontSize, int boxCellHeight)
{
    const int W = m_image.width();
    const QDate first(StartDate.date().year(), StartDate.date().month(), 1);
    const int N = first.daysInMonth();
    QFont font = Font.Font;
    font.setPointSize(std::max(1, fontSize));
    const auto metrics = [&](bool bold) {
        QFont f = font;
        f.setBold(bold);
        return QFontMetrics(f, &m_image);
    };

    TGridLayout g;
    g.fontSize = font.pointSize();
    QRect extent;
    if (IncludeMonthName) {
        const QString title = Locale.monthName(first.month(), QLocale::LongFormat) + u' ' +
                              QString::number(first.year());
        const QFontMetrics bold = metrics(true);
        g.titleHeight = bold.height();
        const int tw = bold.horizontalAdvance(title);
        extent |= QRect(W / 2 - tw / 2, g.titleHeight, tw, g.titleHeight);
    }
    const QFontMetrics plain = metrics(false);
    const int d = g.titleHeight;
    switch (Style) {
    case csClassic:
        g.cw = plain.horizontalAdvance(u"  XX  "_s);
        g.ch = plain.height();
        g.e = roundHalfEven(g.ch / 5.0);
        g.weekWidth = ShowWeekNumbers ? plain.horizontalAdvance(u" XX "_s) : 0;
        g.x0 = W / 2 - (7 * g.cw + g.weekWidth) / 2 + g.weekWidth;
        g.y = d + g.e;
        g.firstRow = g.y + g.p() + g.p() - 1; // below the rule under the weekday names
        break;
    case csBlock:
        // A narrow column for the week numbers takes its room from the seven days.
        g.weekWidth = ShowWeekNumbers ? roundHalfEven(W * 0.9 / 7 * 0.4) : 0;
        g.cw = roundHalfEven((W * 0.9 - g.weekWidth) / 7);
        g.ch = boxCellHeight;
        g.e = roundHalfEven(g.ch / 5.0);
        g.x0 = W / 2 - (7 * g.cw + 1 + g.weekWidth) / 2 + g.weekWidth;
        g.y = d + g.e;
        g.firstRow = g.y + g.p() - 1;
        break;
    case csLine:
        g.cw = plain.horizontalAdvance(u" XX "_s);
        g.ch = plain.height();
        g.e = roundHalfEven(g.ch / 5.0);
        g.x0 = W / 2 - (g.cw * N) / 2;
        // A row above the days for the week numbers and moon symbols.
        g.weekRowHeight = ShowWeekNumbers || ShowMoonPhases ? roundHalfEven(g.ch * 0.6) : 0;
        g.y = d + g.e + g.weekRowHeight;
        break;
    }
    if (Style == csLine) {
        // The day numbers, and the weekday names one row below them.
        const QRect last = g.cell(N - 1, g.y);
        extent |= g.cell(0, g.y).united(last.translated(0, g.p()));
        extent |= g.cell(0, g.y).translated(0, -g.weekRowHeight);
    } else {
        const int lastRow = g.firstRow + 5 * (g.p() - 1);
        extent |= g.cell(0, g.y).united(g.cell(6, lastRow));
        extent |= g.cell(0, g.y).translated(-g.weekWidth, 0);
    }
    g.extent = extent;
    return g;
}

TGridLayout TMonthImage::Layout()
{
    const int W = m_image.width();
    const int H = m_image.height();
    QFont font = Font.Font;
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
    // The box style's rows would run past the bitmap by a few per cent in a month of six
    // weeks; the other styles may not fit a band of unusual proportions. Both shrink
    // until everything lies inside.
    int boxHeight = roundHalfEven((H - 4) / 8.0);
    const QRect bitmap(0, 0, W, H);
    TGridLayout g = layoutFor(fs, boxHeight);
    while (!bitmap.contains(g.extent)) {
        if (Style == csBlock && boxHeight > 1)
            --boxHeight;
        else if (fs > 1)
            --fs;
        else
            break;
        g = layoutFor(fs, boxHeight);
    }
    if (Style == csBlock) {
        QFont boxFont = Font.Font;
        g.dayFontSize = FitFontSize(
            boxFont, g.ch / 2, [&](const QFont &f) { return QFontMetrics(f, &m_image).height(); });
    }
    return g;
}

void TMonthImage::DrawMonth()
{
    if (m_image.isNull())
        return; // no memory for the bitmap: the caller tells
    const int W = m_image.width();
    const int H = m_image.height();
    const QDate first(StartDate.date().year(), StartDate.date().month(), 1);
    const int N = first.daysInMonth();
    const QColor C0 = colorFromValue(Font.Color);
    const QColor red = HolidayColour();
    const QColor own = OwnDateColour();
    QStringList dayNames; // Sunday first
    for (int d = 0; d < 7; ++d)
        dayNames << Locale.dayName(d == 0 ? 7 : d, QLocale::LongFormat).left(2);

    // 1. The size of the texts and the places of everything.
    const TGridLayout g = Layout();
    Canvas canvas(m_image, Font.Font, LineWidth);
    canvas.setColour(C0);
    canvas.setPointSize(g.fontSize);
    const int cw = g.cw, ch = g.ch, e = g.e, x0 = g.x0, p = g.p();
    int y = g.y;
    const auto cell = [&](int column, int row) {
        const QRect r = g.cell(column, row);
        return Box{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };

    // 2. The background.
    canvas.fill(Box{0, 0, W, H}, Qt::white);

    // 3. The title.
    if (IncludeMonthName) {
        const QString title = Locale.monthName(first.month(), QLocale::LongFormat) + u' ' +
                              QString::number(first.year());
        canvas.setBold(true);
        const int tw = canvas.width(title);
        canvas.text(Box{W / 2 - tw / 2, g.titleHeight, W, H},
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
        canvas.setBold(false);
    }

    // 4. The frame round the box style's header.
    if (Style == csBlock)
        canvas.frame(Box{x0, y - e / 2, x0 + 7 * cw + 1, y + ch + e / 2 + e % 2});
    HolidayCursor holidays(Holidays);
    const QHash<QDate, TMoonPhase::Kind> moons = moonPhasesOf(first);
    // Week numbers and moon symbols in the grid's font, smaller.
    const int smallSize = std::max(1, roundHalfEven(g.fontSize * 0.6));
    const auto smallText = [&](const Box &box, int flags, const QString &text) {
        canvas.setPointSize(smallSize);
        canvas.text(box, flags, text);
        canvas.setPointSize(g.fontSize);
    };

    // 5. The weekday header.
    if (Style != csLine) {
        for (int c = 0; c < 7; ++c) {
            Box label = cell(c, y);
            if (Style == csBlock) {
                canvas.fill(label, Darken(Qt::white, 10));
                canvas.frame(label);
                // Centred inside the frame.
                label = Box{label.left + 1, label.top + 1, label.right - 1, label.bottom - 1};
            }
            canvas.setBold(true);
            canvas.text(label, Qt::AlignCenter | Qt::TextSingleLine,
                        dayNames[(FirstDayOfWeek + c) % 7]);
            canvas.setBold(false);
        }
        if (Style == csClassic) {
            canvas.horizontalLine(x0, x0 + 7 * cw, y + p);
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
            const DayEntries holiday = holidays.at(day);
            if (holiday) {
                if (j >= rows - 3) {
                    j = 1;
                    cx += cwMax;
                    cwMax = 0;
                }
                const QString text = QString::number(k) + u". "_s + holiday.names.join(u", "_s);
                if (holiday.onlyOwn)
                    canvas.setColour(own);
                canvas.text(Box{x0 + cx, y - e / 2 + (j + 3) * p - e, W, H},
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
                cwMax = std::max(cwMax, canvas.width(text) + 20);
                ++j;
                canvas.setColour(holiday.red ? red : holiday.own ? own : C0);
            }
            if (SundayRed && day.dayOfWeek() == 7)
                canvas.setColour(red);
            const Box dayCell = cell(k - 1, y);
            const Box above{dayCell.left, y - g.weekRowHeight - e / 2, dayCell.right, y - e / 2};
            if (ShowWeekNumbers && day.dayOfWeek() == (FirstDayOfWeek == 1 ? 1 : 7)) {
                const QColor dayColour = canvas.colour();
                canvas.setColour(C0);
                smallText(above, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          QString::number(weekNumberOf(day)));
                canvas.setColour(dayColour);
            }
            if (const auto moon = moons.constFind(day); moon != moons.cend()) {
                const int diameter = std::max(3, roundHalfEven(g.weekRowHeight * 0.7));
                canvas.moon((above.left + above.right - diameter) / 2, above.bottom - diameter - 1,
                            diameter, *moon, C0);
            }
            canvas.text(dayCell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                        QString::number(k));
            if (holiday.own)
                canvas.underline(dayCell, Qt::AlignHCenter, QString::number(k), own);
            canvas.setColour(Qt::black);
            canvas.text(Box{dayCell.left, dayCell.top + p, dayCell.right, dayCell.bottom + p},
                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                        Locale.dayName(day.dayOfWeek(), QLocale::LongFormat).left(2));
            canvas.setColour(C0);
        }
        return;
    }

    // 7. The day rows of the classic and box styles.
    const int fsb = g.dayFontSize;
    int r = g.firstRow;
    int c = FirstColumn(first, FirstDayOfWeek);
    for (int k = 1; k <= N; ++k) {
        const QDate day = first.addDays(k - 1);
        const DayEntries holiday = holidays.at(day);
        // The week's number where its row begins, left of the first column.
        if (ShowWeekNumbers && (c == 0 || k == 1)) {
            Box week = cell(0, r);
            week.right = week.left;
            week.left -= g.weekWidth;
            if (Style == csBlock) {
                week.top += 1;
                week.right -= canvas.width(u" "_s) / 2;
            }
            smallText(week,
                      (Style == csBlock ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop |
                          Qt::TextSingleLine,
                      QString::number(weekNumberOf(day.addDays(-c))));
        }
        if ((SundayRed && day.dayOfWeek() == 7) || holiday.red)
            canvas.setColour(red);
        else if (holiday.own)
            canvas.setColour(own);
        if ((StartDay == 0 || k >= StartDay) && (EndDay == 0 || k <= EndDay)) {
            Box box = cell(c, r);
            if (const auto moon = moons.constFind(day); moon != moons.cend()) {
                const int diameter =
                    std::max(3, roundHalfEven(ch / (Style == csBlock ? 5.0 : 3.0)));
                const int inset = Style == csBlock ? 2 * LineWidth + 1 : 1;
                canvas.moon(box.left + inset,
                            Style == csBlock ? box.top + inset
                                             : box.top + (box.bottom - box.top - diameter) / 2,
                            diameter, *moon, C0);
            }
            if (Style == csBlock) {
                canvas.frame(box);
                box.top += 1;
                box.right -= 1;
                canvas.setPointSize(fsb);
                canvas.text(box, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                            QString::number(k) + u' ');
                // The names begin below the number, and below its mark.
                int namesTop = box.top + canvas.height();
                if (holiday.own) {
                    const Box number{box.left, box.top, box.right - canvas.width(u" "_s),
                                     box.bottom};
                    namesTop = std::max(
                        namesTop,
                        canvas.underline(number, Qt::AlignRight, QString::number(k), own) + 1);
                }
                if (holiday) {
                    box.top = namesTop;
                    box.bottom = r + p - 2;
                    canvas.setPointSize(std::max(1, fsb - 1));
                    box.right -= canvas.width(u" "_s);
                    canvas.setColour(holiday.onlyOwn ? own : C0);
                    canvas.text(box, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                                namesThatFit(holiday.names, box, canvas));
                }
            } else {
                canvas.text(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                            QString::number(k));
                if (holiday.own)
                    canvas.underline(box, Qt::AlignHCenter, QString::number(k), own);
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
