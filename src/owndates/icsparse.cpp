#include "owndates/icsmodel.h"

#include <QFileInfo>
#include <QHash>
#include <QStringConverter>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// At most this many different TZIDs of a file are looked up; further ones count as
// floating times.
constexpr int MaxZoneLookups = 64;
// A zone's history has a few hundred changes at most; the parts beyond this many are not
// followed (each costs every look-up of the zone).
constexpr int MaxZoneParts = 1000;

// The components the reader follows; everything else (VALARM, VTODO, VJOURNAL, X-
// components) is dropped with all it holds before libical sees the file.
enum class Part : quint8 { Calendar, Event, Zone, ZonePart };

bool keptProperty(Part part, QByteArrayView name)
{
    switch (part) {
    case Part::Event:
        return name == "UID" || name == "SUMMARY" || name == "STATUS" || name == "DTSTART" ||
               name == "DTEND" || name == "DURATION" || name == "RRULE" || name == "RDATE" ||
               name == "EXDATE" || name == "RECURRENCE-ID";
    case Part::Zone:
        return name == "TZID";
    case Part::ZonePart:
        return name == "DTSTART" || name == "TZOFFSETFROM" || name == "TZOFFSETTO" ||
               name == "RRULE" || name == "RDATE";
    case Part::Calendar:
        break;
    }
    return false;
}

// RRULE goes to libical under a name of its own, so that its text arrives as written:
// libical drops a rule it cannot parse, and an event whose rule was dropped would show
// once instead of being left out.
constexpr QByteArrayView RuleProperty = "X-KVP-RRULE";
// Marks an event that had a line the reader could not take.
constexpr QByteArrayView DamagedProperty = "X-KVP-DAMAGED";

// Where the value of a content line starts: the first colon outside quotes; -1 if none.
// `parameters` counts the semicolons before it.
qsizetype valueStart(QByteArrayView line, int &parameters)
{
    bool quoted = false;
    parameters = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            ++parameters;
        else if (!quoted && c == ':')
            return i;
    }
    return -1;
}

// Splits the file into unfolded content lines and keeps what the reader uses, in a
// form that bounds libical's work: no deep nesting (unknown components are dropped),
// no long lines, no lines with many parameters.
class TLineFilter {
public:
    QByteArray text;
    TCalendarFileError errorKind = TCalendarFileError::None;
    QString error;

    void run(QByteArrayView data)
    {
        qsizetype lineStart = 0;
        int physicalLine = 0;
        while (lineStart < data.size() && errorKind == TCalendarFileError::None) {
            qsizetype end = data.indexOf('\n', lineStart);
            if (end < 0)
                end = data.size();
            QByteArrayView line = data.sliced(lineStart, end - lineStart);
            if (line.endsWith('\r'))
                line.chop(1);
            ++physicalLine;
            if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
                append(line.sliced(1));
            } else {
                finishLine();
                m_lineNumber = physicalLine;
                append(line);
            }
            lineStart = end + 1;
        }
        finishLine();
        if (errorKind == TCalendarFileError::None && !m_seenCalendar)
            fail(TCalendarFileError::NotICalendar, u"the file is no iCalendar file"_s);
        // Parts the file leaves open are closed, so that libical sees whole components.
        while (!m_open.isEmpty())
            closePart();
    }

private:
    QByteArray m_line;
    bool m_lineTooLong = false;
    int m_lineNumber = 0;
    bool m_seenCalendar = false;
    bool m_seenContent = false;
    QList<std::pair<Part, QByteArray>> m_open; // with the component's name
    int m_skipped = 0;                         // depth inside a dropped component
    bool m_eventDamaged = false;               // the open event has a line not taken

    void fail(TCalendarFileError kind, const QString &message)
    {
        if (errorKind == TCalendarFileError::None) {
            errorKind = kind;
            error = message;
        }
    }

    // Beyond the longest line the reader takes, only the line's start (its name) is kept.
    void append(QByteArrayView piece)
    {
        const qsizetype room = MaxCalendarLineBytes - m_line.size();
        if (piece.size() > room) {
            m_lineTooLong = true;
            piece.truncate(std::max<qsizetype>(room, 0));
        }
        m_line.append(piece);
    }

    void begin(const QByteArray &component)
    {
        if (m_skipped > 0) {
            ++m_skipped;
            return;
        }
        const std::optional<Part> top =
            m_open.isEmpty() ? std::nullopt : std::optional(m_open.last().first);
        std::optional<Part> part;
        if (!top && component == "VCALENDAR")
            part = Part::Calendar;
        else if (top == Part::Calendar && component == "VEVENT")
            part = Part::Event;
        else if (top == Part::Calendar && component == "VTIMEZONE")
            part = Part::Zone;
        else if (top == Part::Zone && (component == "STANDARD" || component == "DAYLIGHT"))
            part = Part::ZonePart;
        if (!part) {
            m_skipped = 1;
            return;
        }
        m_seenCalendar = true;
        if (*part == Part::Event)
            m_eventDamaged = false;
        m_open.append({*part, component});
        text += "BEGIN:" + component + '\n';
    }

    void closePart() { text += "END:" + m_open.takeLast().second + '\n'; }

    void end()
    {
        if (m_skipped > 0)
            --m_skipped;
        else if (!m_open.isEmpty())
            closePart();
    }

    void finishLine()
    {
        const QByteArray line = std::exchange(m_line, {});
        const bool tooLong = std::exchange(m_lineTooLong, false);
        if (line.trimmed().isEmpty() && !tooLong)
            return;
        int parameters = 0;
        const qsizetype colon = valueStart(line, parameters);
        qsizetype nameEnd = line.indexOf(';');
        if (nameEnd < 0 || (colon >= 0 && colon < nameEnd))
            nameEnd = colon;
        const QByteArray name = (nameEnd < 0 ? line : line.left(nameEnd)).trimmed().toUpper();
        const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed().toUpper();

        if (!m_seenContent) {
            m_seenContent = true;
            if (name != "BEGIN" || value != "VCALENDAR")
                return fail(TCalendarFileError::NotICalendar, u"the file is no iCalendar file"_s);
        }
        if (name == "BEGIN")
            return begin(value);
        if (name == "END")
            return end();
        if (m_skipped > 0 || m_open.isEmpty() || !keptProperty(m_open.last().first, name))
            return;
        // A line the reader cannot take costs its event, not the file: the event is
        // marked as unreadable, a zone's part loses the line.
        if (tooLong || parameters > MaxCalendarLineParameters || line.contains('\0')) {
            if (m_open.last().first == Part::Event && !m_eventDamaged) {
                m_eventDamaged = true;
                text += DamagedProperty.toByteArray() + ":1\n";
            }
            return;
        }
        if (colon < 0)
            return; // a property without a value
        text += name == "RRULE" ? RuleProperty.toByteArray() : name;
        text += QByteArrayView(line).sliced(nameEnd);
        text += '\n';
    }
};

// The file's text as UTF-8: a byte order mark is dropped, UTF-16 is converted. Zero
// bytes stay: the line filter takes no line that holds one.
QByteArray utf8Text(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3);
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto decode = QStringDecoder(data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE);
        return QString(decode(QByteArrayView(data).sliced(2))).toUtf8();
    }
    return data;
}

struct TComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using TComponent = std::unique_ptr<icalcomponent, TComponentDeleter>;

QByteArray latin(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

// A name Qt may take as a zone id: no path tricks, plain characters.
bool plausibleZoneId(QByteArrayView id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (const QByteArrayView part : QByteArray(id.toByteArray()).split('/')) {
        if (part.isEmpty() || part.front() == '.')
            return false;
        for (const char c : part) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '+' || c == '.'))
                return false;
        }
    }
    return true;
}

// Qt takes a name it does not know for a POSIX zone ("Foo" is UTC, "XYZ1" an hour
// behind): a name without a slash counts only when the system lists it or has its file.
bool systemKnows(const QByteArray &id)
{
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return true;
    if (id.contains('/'))
        return QTimeZone(id).isValid();
    for (const QString &folder :
         {u"/usr/share/zoneinfo/"_s, u"/usr/lib/zoneinfo/"_s, u"/usr/share/lib/zoneinfo/"_s}) {
        if (QFileInfo(folder + QString::fromLatin1(id)).isFile())
            return true;
    }
    return false;
}

QByteArray knownZone(QByteArrayView id)
{
    if (!plausibleZoneId(id) || !systemKnows(id.toByteArray()))
        return {};
    const QTimeZone zone(id.toByteArray());
    return zone.isValid() ? zone.id() : QByteArray();
}

// The system's id for a TZID: the id itself, a Windows name ("W. Europe Standard Time"),
// or the id behind a prefix ("/mozilla.org/20050126_1/Europe/Berlin").
QByteArray systemZoneId(const QByteArray &tzid)
{
    if (tzid.size() > 200)
        return {};
    if (QByteArray id = knownZone(tzid); !id.isEmpty())
        return id;
    if (const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid); !iana.isEmpty()) {
        if (QByteArray id = knownZone(iana); !id.isEmpty())
            return id;
    }
    for (qsizetype slash = tzid.indexOf('/'); slash >= 0; slash = tzid.indexOf('/', slash + 1)) {
        if (QByteArray id = knownZone(QByteArrayView(tzid).sliced(slash + 1)); !id.isEmpty())
            return id;
    }
    return {};
}

class TCalendarReader {
public:
    explicit TCalendarReader(TIcsCalendar &calendar) : m_calendar(calendar) {}

    void read(icalcomponent *root)
    {
        QList<icalcomponent *> calendars;
        if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
            calendars.append(root);
        } else {
            for (icalcomponent *c =
                     icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
                 c; c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
                calendars.append(c);
        }
        // The zones first: a file may define them after the events that use them.
        for (icalcomponent *calendar : std::as_const(calendars)) {
            for (icalcomponent *c =
                     icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
                 c; c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
                readZoneDefinition(c);
        }
        for (icalcomponent *calendar : std::as_const(calendars)) {
            for (icalcomponent *c =
                     icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
                 c; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
                m_calendar.events.append(readEvent(c));
        }
    }

private:
    TIcsCalendar &m_calendar;
    QHash<QByteArray, QList<TIcsZonePart>> m_definitions; // VTIMEZONE by TZID
    QHash<QByteArray, int> m_zones;                       // TZID -> index or FloatingZone

    static bool isXProperty(icalproperty *property, QByteArrayView which)
    {
        const char *name = icalproperty_get_x_name(property);
        return name && QByteArrayView(name) == which;
    }
    static bool isRuleProperty(icalproperty *property)
    {
        return isXProperty(property, RuleProperty);
    }

    void readZoneDefinition(icalcomponent *component)
    {
        icalproperty *idProperty = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
        const QByteArray tzid =
            idProperty ? latin(icalproperty_get_tzid(idProperty)) : QByteArray();
        if (tzid.isEmpty() || m_definitions.contains(tzid))
            return;
        QList<TIcsZonePart> parts;
        for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
                continue;
            TIcsZonePart part;
            bool hasOffset = false;
            for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
                 p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
                switch (icalproperty_isa(p)) {
                case ICAL_DTSTART_PROPERTY:
                    part.start = wallTime(icalproperty_get_dtstart(p));
                    break;
                case ICAL_TZOFFSETFROM_PROPERTY:
                    part.offsetFrom = icalproperty_get_tzoffsetfrom(p);
                    break;
                case ICAL_TZOFFSETTO_PROPERTY:
                    part.offsetTo = icalproperty_get_tzoffsetto(p);
                    hasOffset = true;
                    break;
                case ICAL_RDATE_PROPERTY:
                    if (const TIcsTime date = wallTime(dateOfRdate(p)); date.isValid())
                        part.dates.append(date);
                    break;
                case ICAL_X_PROPERTY:
                    if (isRuleProperty(p) && part.rule.isEmpty())
                        part.rule = latin(icalproperty_get_x(p));
                    break;
                default:
                    break;
                }
            }
            // Offsets beyond a day are no offsets.
            if (part.start.isValid() && hasOffset && std::abs(part.offsetTo) < 86400 &&
                std::abs(part.offsetFrom) < 86400)
                parts.append(part);
            if (parts.size() >= MaxZoneParts)
                break;
        }
        if (!parts.isEmpty())
            m_definitions.insert(tzid, parts);
    }

    int zoneIndex(const QByteArray &tzid)
    {
        if (const auto known = m_zones.constFind(tzid); known != m_zones.cend())
            return *known;
        if (m_zones.size() >= MaxZoneLookups)
            return FloatingZone;
        int index = FloatingZone;
        TIcsZone zone;
        zone.systemId = systemZoneId(tzid);
        if (zone.systemId.isEmpty())
            zone.parts = m_definitions.value(tzid);
        if (!zone.systemId.isEmpty() || !zone.parts.isEmpty()) {
            index = int(m_calendar.zones.size());
            m_calendar.zones.append(zone);
        }
        m_zones.insert(tzid, index);
        return index;
    }

    // A libical time as a day or a wall-clock time, without its zone.
    static TIcsTime wallTime(const icaltimetype &value)
    {
        TIcsTime time;
        if (icaltime_is_null_time(value))
            return time;
        const QDate date(value.year, value.month, value.day);
        if (!date.isValid() || value.year < 1 || value.year > 9999)
            return time;
        if (!value.is_date) {
            // A leap second counts as the second before it.
            const QTime clock(value.hour, value.minute, std::min(value.second, 59));
            if (!clock.isValid())
                return time;
            time.time = clock;
            if (icaltime_is_utc(value))
                time.zone = UtcZone;
        }
        time.date = date;
        return time;
    }

    TIcsTime timeOf(icalproperty *property, const icaltimetype &value)
    {
        TIcsTime time = wallTime(value);
        if (!time.isValid() || time.isDay() || time.zone == UtcZone)
            return time;
        if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            const QByteArray id = latin(icalparameter_get_tzid(tzid)).trimmed();
            if (!id.isEmpty())
                time.zone = zoneIndex(id);
        }
        return time;
    }

    static icaltimetype dateOfRdate(icalproperty *property)
    {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        return icaltime_is_null_time(value.time) ? value.period.start : value.time;
    }

    static bool omitsYear(icalproperty *property)
    {
        for (icalparameter *p = icalproperty_get_first_parameter(property, ICAL_X_PARAMETER); p;
             p = icalproperty_get_next_parameter(property, ICAL_X_PARAMETER)) {
            const char *name = icalparameter_get_xname(p);
            if (name && qstricmp(name, "X-APPLE-OMIT-YEAR") == 0)
                return true;
        }
        return false;
    }

    static qint64 seconds(const icaldurationtype &duration)
    {
        if (icaldurationtype_is_bad_duration(duration) || duration.is_neg)
            return -1;
        return qint64(duration.weeks) * 7 * 86400 + qint64(duration.days) * 86400 +
               qint64(duration.hours) * 3600 + qint64(duration.minutes) * 60 +
               qint64(duration.seconds);
    }

    TIcsEvent readEvent(icalcomponent *component)
    {
        TIcsEvent event;
        bool hasStart = false;
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
            switch (icalproperty_isa(p)) {
            case ICAL_UID_PROPERTY:
                event.uid = QString::fromUtf8(icalproperty_get_uid(p));
                break;
            case ICAL_SUMMARY_PROPERTY:
                if (!event.hasSummary) {
                    event.summary = QString::fromUtf8(icalproperty_get_summary(p));
                    event.hasSummary = true;
                }
                break;
            case ICAL_STATUS_PROPERTY:
                event.cancelled = icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
                break;
            case ICAL_DTSTART_PROPERTY:
                if (!hasStart) {
                    hasStart = true;
                    event.start = timeOf(p, icalproperty_get_dtstart(p));
                    event.yearUnknown = omitsYear(p);
                }
                break;
            case ICAL_DTEND_PROPERTY:
                if (!event.end.isValid())
                    event.end = timeOf(p, icalproperty_get_dtend(p));
                break;
            case ICAL_DURATION_PROPERTY:
                event.durationSeconds = seconds(icalproperty_get_duration(p));
                break;
            case ICAL_RDATE_PROPERTY:
                if (const TIcsTime date = timeOf(p, dateOfRdate(p)); date.isValid())
                    event.dates.append(date);
                break;
            case ICAL_EXDATE_PROPERTY:
                if (const TIcsTime date = timeOf(p, icalproperty_get_exdate(p)); date.isValid())
                    event.exceptions.append(date);
                break;
            case ICAL_RECURRENCEID_PROPERTY:
                event.recurrenceId = timeOf(p, icalproperty_get_recurrenceid(p));
                break;
            case ICAL_X_PROPERTY:
                if (isRuleProperty(p))
                    event.rules.append(latin(icalproperty_get_x(p)));
                else if (isXProperty(p, DamagedProperty))
                    event.damaged = true;
                break;
            default:
                break;
            }
        }
        event.unreadable =
            event.damaged || (!event.start.isValid() && !event.recurrenceId.isValid());
        return event;
    }
};

} // namespace

TIcsReadResult ParseIcs(const QByteArray &data)
{
    // A libical built to abort on errors would abort on a damaged file.
    static const bool nonFatal = (icalerror_set_errors_are_fatal(0), true);
    Q_UNUSED(nonFatal);
    TIcsReadResult result;
    if (data.size() > MaxCalendarFileBytes) {
        result.errorKind = TCalendarFileError::TooLarge;
        result.error = u"the file is larger than %1 MB"_s.arg(MaxCalendarFileBytes >> 20);
        return result;
    }
    TLineFilter filter;
    filter.run(utf8Text(data));
    if (filter.errorKind != TCalendarFileError::None) {
        result.errorKind = filter.errorKind;
        result.error = filter.error;
        return result;
    }
    auto calendar = std::make_shared<TIcsCalendar>();
    if (TComponent root{icalparser_parse_string(filter.text.constData())})
        TCalendarReader(*calendar).read(root.get());
    result.calendar = std::move(calendar);
    return result;
}
