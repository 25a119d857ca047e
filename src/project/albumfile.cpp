// Reading and writing a project as its "alx" file.

#include "project/album.h"

#include "common/inifile.h"
#include "common/regionalformat.h"
#include "common/safewrite.h"
#include "common/textcodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kAlbum = u"Album"_s;
const QString kImages = u"Images"_s;
const QString kCalendarFiles = u"CalendarFiles"_s;
const QString kCalendar = u"Calendar"_s;
const QString kIndexTitle = u"IndexTitle"_s;
const QString kIndexText = u"IndexText"_s;
const QString kLineMarker = u"<BR>"_s;
const QString kCrLf = u"\r\n"_s;

// Names and titles are the file format's short strings; no other text of a project needs
// more than this. A longer value (a damaged or hostile file) is cut while it is read, so
// that it never reaches a window or a page whole.
constexpr qsizetype kNameLength = 255;
constexpr qsizetype kTextLength = 64 * 1024;
constexpr qsizetype kLineLength = kTextLength + 256; // a key, "=" and the longest value

// Reads values cut to their longest length, keeping the names of those that were cut.
class CutReader {
public:
    explicit CutReader(const IniReader &ini) : m_ini(ini) {}
    QString text(const QString &section, const QString &key, const QString &def,
                 qsizetype maxLength = kTextLength)
    {
        return cut(m_ini.readString(section, key, def), section + u'/' + key, maxLength);
    }
    QString name(const QString &section, const QString &key, const QString &def)
    {
        return text(section, key, def, kNameLength);
    }
    QString cut(const QString &value, const QString &what, qsizetype maxLength = kTextLength)
    {
        if (value.size() <= maxLength)
            return value;
        cutValues.append(what);
        return TextCodec::cutText(value, maxLength);
    }
    QStringList cutValues;

private:
    const IniReader &m_ini;
};

QString elementSection(int index)
{
    return u"CElement"_s + QString::number(index);
}

// Every line followed by a line break, every line break written as "<BR>".
QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
        text += QString(line).replace(lineBreak, kLineMarker) + kLineMarker;
    }
    return text;
}

QStringList splitLines(QString text)
{
    text.replace(kLineMarker, kCrLf);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(kCrLf);
    if (text.endsWith(kCrLf))
        lines.removeLast();
    return lines;
}

void writeFont(IniWriter &ini, const QString &section, const TFont &font)
{
    ini.writeString(section, u"FontFace"_s, font.Font.family());
    ini.writeInteger(section, u"FontSize"_s, font.Font.pointSize());
    ini.writeInteger(section, u"FontColor"_s, font.Color);
    ini.writeBool(section, u"Style_Bold"_s, font.Font.bold());
    ini.writeBool(section, u"Style_Italic"_s, font.Font.italic());
    ini.writeBool(section, u"Style_Underline"_s, font.Font.underline());
    ini.writeBool(section, u"Style_Strike"_s, font.Font.strikeOut());
}

void readFont(const IniReader &ini, CutReader &values, const QString &section, TFont &font)
{
    const QString face = values.name(section, u"FontFace"_s, QString());
    if (!face.isEmpty())
        font.SetFace(face);
    const qint32 size = ini.readInteger(section, u"FontSize"_s, 8);
    font.Font.setPointSize(size > 0 ? size : 8);
    font.Color = ini.readInteger(section, u"FontColor"_s, clBlack);
    font.Font.setBold(ini.readBool(section, u"Style_Bold"_s, false));
    font.Font.setItalic(ini.readBool(section, u"Style_Italic"_s, false));
    font.Font.setUnderline(ini.readBool(section, u"Style_Underline"_s, false));
    font.Font.setStrikeOut(ini.readBool(section, u"Style_Strike"_s, false));
}

// A value that is present but cannot be read in any form takes its default, and its key
// is noted so that saving over the file asks first.
double readDecimal(const IniReader &ini, const QString &key, double def, const QLocale &regional,
                   QStringList &unread)
{
    double value = def;
    if (const auto text = ini.value(kCalendar, key)) {
        // A margin is a percentage of the page; anything beyond that (or not a finite
        // number) is no margin a page can have.
        const bool read = RegionalFormat::parseDecimal(*text, regional, &value);
        if (read && (!std::isfinite(value) || std::abs(value) > 100)) {
            value = def;
            unread.append(key);
        } else if (!read && !text->trimmed().isEmpty()) {
            unread.append(key);
        }
    }
    return value;
}

QDateTime readStartDate(CutReader &values, const QLocale &regional, QStringList &unread)
{
    const QString key = u"StartDate"_s;
    const QString text = values.text(kCalendar, key, QString());
    const QDate start = RegionalFormat::parseDate(text, regional);
    if (start.isValid())
        return QDateTime(start, QTime(0, 0));
    if (!text.trimmed().isEmpty())
        unread.append(key);
    return QDateTime::currentDateTime();
}

// Every kind must appear exactly once on a page. A damaged file may name a kind twice or
// an unknown one: such elements take the kinds that are missing, in table order.
void repairElementTypes(TElements &elements)
{
    std::array<bool, ElementCount + 1> seen{};
    std::array<bool, ElementCount> broken{};
    for (int i = 0; i < ElementCount; ++i) {
        const int type = elements[i].ElType;
        broken[i] = type < teTitle || type > teMonthDisplay || seen[type];
        if (!broken[i])
            seen[type] = true;
    }
    int nextType = teTitle;
    for (int i = 0; i < ElementCount; ++i) {
        if (!broken[i])
            continue;
        while (seen[nextType])
            ++nextType;
        elements[i].ElType = TElType(nextType);
        seen[nextType] = true;
    }
}

// A project file is text: bytes of control characters other than tab and line ends mean
// something else was written over it, whatever sections it begins with.
bool holdsBinaryBytes(const QByteArray &bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto c = static_cast<unsigned char>(byte);
        return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
    });
}

// What every project file holds, of every version: the album's name, the period's start,
// the last key of the calendar section, both front-page sections and the six elements
// with their types. A file that ends early lacks some of them.
QStringList missingProjectParts(const IniReader &ini)
{
    QStringList missing;
    const auto requireKey = [&](const QString &section, const QString &key) {
        if (!ini.value(section, key))
            missing << section + u'/' + key;
    };
    requireKey(kAlbum, u"Name"_s);
    requireKey(kCalendar, u"StartDate"_s);
    requireKey(kCalendar, u"UseHolidays"_s);
    for (const QString &section : {kIndexTitle, kIndexText}) {
        if (!ini.hasSection(section))
            missing << section;
    }
    for (int n = 0; n < ElementCount; ++n) {
        const QString section = elementSection(n);
        if (!ini.hasSection(section))
            missing << section;
        else
            requireKey(section, u"Type"_s);
    }
    return missing;
}

const QString kHeightsWarning = u"Dieses Projekt wurde mit einer früheren Version erstellt."_s
                                u"\rDie Seite wird evtl. nicht optimal genutzt."_s;

} // namespace

TProjectFileResult TAlbum::LoadFromFile(const QLocale &regional)
{
    TProjectFileResult result;
    Images.clear();

    QByteArray bytes;
    QFile file(FileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            result.ok = false;
            result.error = file.errorString();
            return result;
        }
        bytes = file.readAll();
    }
    return LoadFromBytes(bytes, regional);
}

TProjectFileResult TAlbum::LoadFromBytes(const QByteArray &bytes, const QLocale &regional)
{
    TProjectFileResult result;
    Images.clear();
    const IniReader ini = IniReader::fromBytes(bytes, kLineLength);
    CutReader values(ini);
    for (const QString &section : {kAlbum, kImages, kCalendar, kIndexTitle, kIndexText})
        result.projectSections = result.projectSections || ini.hasSection(section);
    for (int n = 0; n < ElementCount; ++n)
        result.projectSections = result.projectSections || ini.hasSection(elementSection(n));
    // Random bytes after a project's first lines are no project either.
    if (holdsBinaryBytes(bytes))
        result.projectSections = false;
    if (result.projectSections)
        result.missingParts = missingProjectParts(ini);

    Name = values.name(kAlbum, u"Name"_s, u"unbenannt"_s);
    for (const QString &line : ini.sectionLines(kImages))
        Images.append(values.cut(line.mid(line.indexOf(u'=') + 1), kImages));

    FrameType = ini.readInteger(kCalendar, u"FrameType"_s, 0);
    FrameNameImages = values.name(kCalendar, u"FrameNameImages"_s, QString());
    UnreadValues.clear();
    StartDate = readStartDate(values, regional, UnreadValues);
    BorderTop = readDecimal(ini, u"BorderTop"_s, 10, regional, UnreadValues);
    BorderLeft = readDecimal(ini, u"BorderLeft"_s, 0.5, regional, UnreadValues);
    BorderRight = readDecimal(ini, u"BorderRight"_s, 0.5, regional, UnreadValues);
    BorderBottom = readDecimal(ini, u"BorderBottom"_s, 5, regional, UnreadValues);
    FitImages = ini.readBool(kCalendar, u"FitImages"_s, false);
    Weekday1Monday = ini.readBool(kCalendar, u"Weekday1Monday"_s, DefaultWeekday1Monday());

    IndexTitle = values.name(kIndexTitle, u"Title"_s, Name);
    readFont(ini, values, kIndexTitle, *IndexTitleFont);
    IndexText = splitLines(values.text(kIndexTitle, u"Text"_s, QString()));
    readFont(ini, values, kIndexText, *IndexTextFont);
    AdText = values.text(kCalendar, u"Ad"_s, DefaultAdText());
    Style = ini.readInteger(kCalendar, u"Style"_s, csClassic);
    UseHolidays = ini.readBool(kCalendar, u"UseHolidays"_s, true);
    HolidayRegion = values.name(kCalendar, u"HolidayRegion"_s, QString());
    WeekNumbers = ini.readBool(kCalendar, u"WeekNumbers"_s, false);
    FillImages = ini.readBool(kCalendar, u"FillImages"_s, false);
    MoonPhases = ini.readBool(kCalendar, u"MoonPhases"_s, false);
    CalendarFiles.clear();
    for (int i = 0; i < MaxCalendarFiles; ++i) {
        const QString path =
            values.cut(ini.readString(kCalendarFiles, u"File"_s + QString::number(i), QString()),
                       kCalendarFiles);
        if (path.isEmpty())
            break;
        CalendarFiles.append(
            {QDir::fromNativeSeparators(path),
             ini.readBool(kCalendarFiles, u"Years"_s + QString::number(i), false)});
    }
    // Files of earlier versions did not keep the end: they ended in December.
    const qint32 end = ini.readInteger(kCalendar, u"End"_s, 0);
    PeriodEnd = end >= 0 && end <= 2 ? TPeriodEnd(end) : TPeriodEnd::December;

    // Types are read as plain numbers first: files of earlier versions counted them from 0.
    std::array<bool, ElementCount> read{};
    std::array<qint32, ElementCount> types{};
    bool anyTypeZero = false;
    for (int n = 0; n < ElementCount; ++n) {
        const QString section = elementSection(n);
        if (!ini.hasSection(section))
            continue;
        TCalElement &el = Elements[n];
        read[n] = true;
        el.Name = values.name(section, u"Name"_s, QString());
        el.Checked = ini.readBool(section, u"Checked"_s, true);
        // A height beyond the whole page is out of range and takes the default.
        const qint32 space = ini.readInteger(section, u"Space"_s, 10);
        el.Space = space < 0 ? 0 : space;
        if (space > FullElementSpace) {
            el.Space = 10;
            UnreadValues.append(section + u"/Space"_s);
        }
        types[n] = ini.readInteger(section, u"Type"_s, 0);
        anyTypeZero = anyTypeZero || types[n] == 0;
        readFont(ini, values, section, *el.Font);
    }
    // Earlier versions also kept heights in percent.
    for (int n = 0; n < ElementCount; ++n) {
        if (!read[n])
            continue;
        if (anyTypeZero) {
            types[n] += 1;
            Elements[n].Space *= 100;
        }
        Elements[n].ElType =
            (types[n] >= teTitle && types[n] <= teMonthDisplay) ? TElType(types[n]) : teNone;
    }
    repairElementTypes(Elements);
    for (TCalElement &el : Elements)
        el.Name = StoredElementName(el.ElType, el.Name);

    qint64 spaceSum = 0;
    for (const TCalElement &el : Elements)
        spaceSum += el.Space;
    if (spaceSum != FullElementSpace)
        result.warning = kHeightsWarning;

    if (!values.cutValues.isEmpty() || ini.cutLines() > 0) {
        values.cutValues.removeDuplicates();
        qWarning("%s: values longer than a project keeps were cut: %s",
                 qPrintable(QDir::toNativeSeparators(FileName)),
                 qPrintable(values.cutValues.isEmpty() ? u"unknown keys"_s
                                                       : values.cutValues.join(u", "_s)));
    }

    Modified = false;
    return result;
}

QByteArray TAlbum::ToBytes(const QLocale &regional) const
{
    IniWriter ini;
    ini.writeString(kAlbum, u"Name"_s, Name);
    for (int i = 0; i < Images.size(); ++i)
        ini.writeString(kImages, u"File"_s + QString::number(i),
                        QDir::toNativeSeparators(Images.at(i)));

    ini.writeString(kCalendar, u"FrameNameImages"_s, FrameNameImages);
    ini.writeInteger(kCalendar, u"FrameType"_s, FrameType);
    ini.writeString(kCalendar, u"StartDate"_s,
                    RegionalFormat::formatDate(StartDate.date(), regional));
    ini.writeString(kCalendar, u"BorderTop"_s, RegionalFormat::formatDecimal(BorderTop, regional));
    ini.writeString(kCalendar, u"BorderLeft"_s,
                    RegionalFormat::formatDecimal(BorderLeft, regional));
    ini.writeString(kCalendar, u"BorderRight"_s,
                    RegionalFormat::formatDecimal(BorderRight, regional));
    ini.writeString(kCalendar, u"BorderBottom"_s,
                    RegionalFormat::formatDecimal(BorderBottom, regional));
    ini.writeBool(kCalendar, u"FitImages"_s, FitImages);
    ini.writeBool(kCalendar, u"Weekday1Monday"_s, Weekday1Monday);

    ini.writeString(kIndexTitle, u"Title"_s, IndexTitle);
    writeFont(ini, kIndexTitle, *IndexTitleFont);
    ini.writeString(kIndexTitle, u"Text"_s, joinLines(IndexText));
    writeFont(ini, kIndexText, *IndexTextFont);

    ini.writeString(kCalendar, u"Ad"_s, AdText);
    ini.writeInteger(kCalendar, u"Style"_s, Style);
    ini.writeBool(kCalendar, u"UseHolidays"_s, UseHolidays);
    // Only a region is written: files without one read alike in older versions.
    if (!HolidayRegion.isEmpty())
        ini.writeString(kCalendar, u"HolidayRegion"_s, HolidayRegion);
    // New keys only when they differ from what older files mean without them.
    if (WeekNumbers)
        ini.writeBool(kCalendar, u"WeekNumbers"_s, true);
    if (FillImages)
        ini.writeBool(kCalendar, u"FillImages"_s, true);
    if (MoonPhases)
        ini.writeBool(kCalendar, u"MoonPhases"_s, true);
    for (int i = 0; i < CalendarFiles.size(); ++i) {
        ini.writeString(kCalendarFiles, u"File"_s + QString::number(i),
                        QDir::toNativeSeparators(CalendarFiles.at(i).path));
        ini.writeBool(kCalendarFiles, u"Years"_s + QString::number(i),
                      CalendarFiles.at(i).showYears);
    }
    // Only an end other than December is written: such files read alike everywhere.
    if (PeriodEnd != TPeriodEnd::December)
        ini.writeInteger(kCalendar, u"End"_s, qint32(PeriodEnd));

    for (int n = 0; n < ElementCount; ++n) {
        const TCalElement &el = Elements[n];
        const QString section = elementSection(n);
        ini.writeString(section, u"Name"_s, el.Name);
        ini.writeBool(section, u"Checked"_s, el.Checked);
        ini.writeInteger(section, u"Space"_s, el.Space);
        ini.writeInteger(section, u"Type"_s, el.ElType);
        writeFont(ini, section, *el.Font);
    }
    return ini.toBytes();
}

TProjectFileResult TAlbum::SaveToFile(const QLocale &regional, bool force)
{
    TProjectFileResult result;
    if (!Modified && !force)
        return result;
    const QByteArray bytes = ToBytes(regional);

    // The whole file is replaced at once: a failed write leaves the old file intact.
    const TWriteResult written = WriteFileSafely(FileName, bytes);
    if (!written.ok) {
        result.ok = false;
        result.error = written.error;
        return result;
    }
    Modified = false;
    UnreadValues.clear(); // the file now holds what the project holds
    return result;
}
