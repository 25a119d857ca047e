// Measures what hostile calendar files cost: each file is made here, then exported by the
// program for a 13-month period (read, expanded, drawn) and timed with its peak memory,
// against the same export with a family calendar of a hundred birthdays (the reference).
// It also measures how long the window's request blocks (it must not wait for the file)
// and how long until the file's dates are ready in the background.
//
// Usage: kvp-calendarfilebench PROGRAM WORK_FOLDER

#include "benchsupport.h"
#include "owndates/owndates.h"
#include "project/album.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

QByteArray vevent(const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvo//Bench//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

QByteArray day(const QDate &date)
{
    return date.toString(u"yyyyMMdd"_s).toLatin1();
}

// `count` events of the same lines, each named `name` and its number.
QByteArray numberedEvents(int count, const QByteArray &lines, const QByteArray &name)
{
    QByteArray events;
    for (int i = 0; i < count; ++i)
        events += vevent(lines + "SUMMARY:" + name + QByteArray::number(i) + "\r\n");
    return events;
}

struct TCase {
    QString name;
    QByteArray data;
};

QList<TCase> cases()
{
    QList<TCase> result;
    QByteArray birthdays;
    for (int i = 0; i < 100; ++i)
        birthdays +=
            vevent("UID:b" + QByteArray::number(i) +
                   "\r\nDTSTART;VALUE=DATE:" + day(QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28)) +
                   "\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Geburtstag " + QByteArray::number(i) + "\r\n");
    result.append({u"reference: 100 birthdays"_s, calendar(birthdays)});

    result.append(
        {u"40,000 events spanning 1900-2900"_s,
         calendar(numberedEvents(
             40000, "DTSTART;VALUE=DATE:19000101\r\nDTEND;VALUE=DATE:29000101\r\n", "E"))});

    // Lines as short as they can be, so that the file stays within the size a file may
    // have.
    QByteArray oneUid;
    for (int i = 0; i < 30000; ++i)
        oneUid += "BEGIN:VEVENT\nUID:u\nDTSTART:20270101T" +
                  QByteArray::number(100000 + i % 60).rightJustified(6, '0') +
                  "Z\nRRULE:FREQ=DAILY\nEND:VEVENT\n";
    for (int i = 0; i < 30000; ++i)
        oneUid += "BEGIN:VEVENT\nUID:u\nRECURRENCE-ID;VALUE=DATE:" +
                  day(QDate(2027, 1, 1).addDays(i % 400)) + "\nEND:VEVENT\n";
    result.append({u"30,000 series and 30,000 replacements of one UID"_s, calendar(oneUid)});

    result.append({u"200 daily COUNT=2000000000 rules from 1800"_s,
                   calendar(numberedEvents(
                       200, "DTSTART;VALUE=DATE:18000101\r\nRRULE:FREQ=DAILY;COUNT=2000000000\r\n",
                       "Lang "))});

    QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Huge\r\n";
    for (int i = 0; i < 20000; ++i) {
        const QByteArray kind = i % 2 ? "DAYLIGHT" : "STANDARD";
        zone += "BEGIN:" + kind + "\r\nDTSTART:" + day(QDate(1601, 1, 1).addDays(i * 3)) +
                "T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=" + QByteArray::number(1 + i % 12) +
                ";BYDAY=1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0" +
                QByteArray::number(i % 2 + 1) + "00\r\nEND:" + kind + "\r\n";
    }
    zone += "END:VTIMEZONE\r\n";
    for (int i = 0; i < 50; ++i)
        zone += vevent("DTSTART;TZID=Huge:20270301T" +
                       QByteArray::number(100000 + i).rightJustified(6, '0') +
                       "\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Z" + QByteArray::number(i) + "\r\n");
    result.append({u"a VTIMEZONE of 20,000 parts"_s, calendar(zone)});
    return result;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Seconds and peak memory (MB) of one export of the project with the calendar file, as
// GNU time reports them; negative seconds when the run fails.
std::pair<double, double> exportCost(const QString &program, const QString &project,
                                     const QString &ics, const QString &pdf)
{
    QProcess process;
    process.start(u"/usr/bin/time"_s, {u"-f"_s, u"KVPTIME %e %M"_s, program, u"--export-pdf"_s, pdf,
                                       u"--dpi"_s, u"100"_s, u"--ics"_s, ics, project});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return {-1, 0};
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    const qsizetype at = err.lastIndexOf(u"KVPTIME "_s);
    const QStringList parts = err.mid(at + 8).simplified().split(u' ');
    if (at < 0 || parts.size() < 2)
        return {-1, 0};
    return {parts.at(0).toDouble(), parts.at(1).toDouble() / 1024};
}

// The window's request for the period: how long it blocks, and how long until the dates
// are ready.
std::pair<double, double> windowCost(const QString &ics)
{
    TCalendarFileCache cache;
    const QDate first(2027, 1, 1);
    const QDate last(2028, 1, 31);
    const QTimeZone zone("Europe/Berlin");
    QElapsedTimer timer;
    timer.start();
    TCalendarFileResult read = cache.dates(ics, first, last, zone, {}, TCalendarFileWait::No);
    const double blocked = timer.nsecsElapsed() / 1e6;
    QEventLoop loop;
    QObject::connect(cache.notifier(), &TCalendarFileNotifier::datesReady, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (read.pending)
        loop.exec();
    read = cache.dates(ics, first, last, zone, {}, TCalendarFileWait::No);
    return {blocked, read.pending ? -1 : timer.nsecsElapsed() / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString program = app.arguments().value(1);
    const QString folder = app.arguments().value(2);
    if (program.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder)) {
        out << "usage: kvp-calendarfilebench PROGRAM WORK_FOLDER" << Qt::endl;
        return 2;
    }
    const QDir dir(folder);
    TAlbum album;
    album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    album.PeriodEnd = TPeriodEnd::OneYear;
    album.SetDefaultElements();
    // One small picture for every page: the pages' drawing is the same in every case.
    const QString picture = dir.filePath(u"bild.jpg"_s);
    if (!Bench::photoLike(400, 300, 1).save(picture, "JPG"))
        return 1;
    for (int i = 0; i < 13; ++i)
        album.Images.append(picture);
    const QString project = dir.filePath(u"bench.alx"_s);
    if (!writeFile(project, album.ToBytes(QLocale(QLocale::German, QLocale::Germany)))) {
        out << "cannot write " << project << Qt::endl;
        return 1;
    }
    double referenceSeconds = 0;
    for (const TCase &c : cases()) {
        const QString ics = dir.filePath(u"bench.ics"_s);
        if (!writeFile(ics, c.data))
            return 1;
        const auto [seconds, megabytes] =
            exportCost(program, project, ics, dir.filePath(u"bench.pdf"_s));
        if (referenceSeconds == 0)
            referenceSeconds = seconds;
        const auto [blocked, ready] = windowCost(ics);
        out << c.name << " (" << c.data.size() / 1024 << " KB)" << Qt::endl;
        printRow(u"  export, 13 months"_s, seconds, u"s"_s,
                 u"%1 x the reference; target 2 s"_s.arg(seconds / referenceSeconds, 0, 'f', 2));
        printRow(u"  export, peak memory"_s, megabytes, u"MB"_s, u"target 300 MB"_s);
        printRow(u"  window, blocked"_s, blocked, u"ms"_s, u"target 100 ms"_s);
        printRow(u"  window, dates ready after"_s, ready, u"ms"_s, u"target 2000 ms"_s);
    }
    return 0;
}
