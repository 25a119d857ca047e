// A prepared page holds everything it paints: painting it again after every file it was
// prepared from has gone away gives the same picture.

#include "calendar/calendarsetup.h"
#include "holidays/holidayregistry.h"
#include "project/album.h"
#include "render/monthpage.h"
#include "render/painttarget.h"
#include "support/picturefactory.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using TestSupport::german;
using TestSupport::writeAll;

namespace {

// A5 is 148 by 210 mm, so at 100 dpi it is 148 / 25.4 * 100 = 583 by 827 pixels, rounded.
const QSize kPaper(583, 827); // A5 at 100 dpi
const QSizeF kDpi(100, 100);

// Preparing and painting both get their target here, so paper and resolution agree; only the
// painter differs, and it is null while preparing.
TPaintTarget paperTarget(QPainter *painter)
{
    return TPaintTarget{painter, false, QSize(), kPaper, kDpi};
}

QImage painted(TMonthPage &page)
{
    QImage sheet(kPaper, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, two paintings of one page could
    // differ where the page draws nothing.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    page.Paint(paperTarget(&painter));
    return sheet;
}

// The table mixes days from several sources, so date and name must match in the same entry.
bool listed(const THolyArray &table, const QDate &date, const QString &name)
{
    return std::any_of(table.begin(), table.end(), [&](const THoliday &holiday) {
        return holiday.Date == date && holiday.Name == name;
    });
}

} // namespace

class TestPreparedPage : public QObject {
    Q_OBJECT

private slots:
    void paintingReadsNoFile()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString data = root.filePath(u"data"_s);
        QVERIFY(QDir().mkpath(data + u"/rules"_s));
        QVERIFY(QDir().mkpath(data + u"/Frames"_s));
        // A copy, because the whole data folder is moved away later and the source tree has to
        // keep its rules.
        QVERIFY(QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays/de.rules"),
                            data + u"/rules/de.rules"_s));
        const QString holidaysFile = data + u"/holidays.txt"_s;
        // The month comes first here: this line is looked up below as 20 August 2027.
        QVERIFY(writeAll(holidaysFile, "08/20/2027;Zahnarzt\r\n"));
        const QString ics = data + u"/termine.ics"_s;
        QVERIFY(writeAll(ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
                              "DTSTART;VALUE=DATE:20270810\r\nSUMMARY:Probe\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n"));
        // A mask that whitens the picture's edges and leaves its middle.
        QImage mask(60, 40, QImage::Format_RGB32);
        // Black stays in the 44 by 28 middle (x 8 to 51, y 6 to 33); the border around it turns
        // white.
        mask.fill(Qt::black);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (x < 8 || x >= 52 || y < 6 || y >= 34)
                    mask.setPixel(x, y, qRgb(255, 255, 255));
        // The album names this frame without folder or extension, as "Rand".
        QVERIFY(PictureFactory::writeQt(mask, data + u"/Frames/Rand.JPG"_s, "jpeg", 100));
        const QString picture = data + u"/motiv.jpg"_s;
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(300, 200), picture, "jpeg"));

        TAlbum album;
        album.StartDate = QDateTime(QDate(2027, 8, 1), QTime(0, 0));
        album.UseHolidays = true;
        album.HolidayRegion = u"DE-BY"_s;
        album.CalendarFiles = {TCalendarFile{ics, false}};
        album.FrameNameImages = u"Rand"_s;
        album.WeekNumbers = true;
        album.MoonPhases = true;
        // Each call builds a new registry and new mark sources, so the second preparation below
        // cannot reuse what the first one read.
        const auto environmentFor = [&](const QString &folder) {
            return TPageEnvironment{
                folder + u"/Frames/"_s, folder + u"/holidays.txt"_s, german(),
                std::make_shared<TMarkSources>(
                    std::make_shared<const THolidayRegistry>(folder + u"/rules"_s))};
        };
        const TMotive motive{picture, u"Motiv"_s, {}};
        const QDate month(2027, 8, 1);

        TMonthPage page;
        PreparePage(page, album, motive, 0, month, environmentFor(data));
        // The null painter shows that nothing is drawn yet: all reading has to be finished before
        // the first painting.
        page.Prepare(paperTarget(nullptr));
        // Every mark came from its file: the region's rules, the holidays file, the
        // calendar file and the frames folder.
        const THolyArray &table = page.Marks.holidays;
        QVERIFY(listed(table, QDate(2027, 8, 15), u"Mariä Himmelfahrt"_s));
        QVERIFY(listed(table, QDate(2027, 8, 20), u"Zahnarzt"_s));
        QVERIFY(listed(table, QDate(2027, 8, 10), u"Probe"_s));
        QVERIFY(page.Marks.calendarFileErrors.isEmpty());
        QVERIFY(page.Marks.effect);
        const QImage before = painted(page);
        QVERIFY(!page.PictureMissing());
        // The marks show: the same page without them looks different.
        TMonthPage unmarked = page;
        // Guards the comparison further down: if marks were never drawn, equal pictures would
        // prove nothing about them. Only the copy loses its marks.
        unmarked.Marks = TPageMarks{};
        QVERIFY(painted(unmarked) != before);

        const QString away = root.filePath(u"away"_s);
        // One rename takes away rules, holidays, calendar file, frame and picture together, while
        // the album, the motive and the paths in use still name the old folder.
        QVERIFY(QDir().rename(data, away));
        QVERIFY(!QFile::exists(holidaysFile));
        // The images are compared pixel by pixel, so a single lost mark or a missing picture would
        // show.
        QCOMPARE(painted(page), before);
        QVERIFY(!page.PictureMissing());

        // Prepared now, the page lacks what could not be read.
        TMonthPage again;
        // The counter-check: the same call with the same paths now finds nothing, so the equal
        // painting above cannot have come from files that were still readable. The unreadable
        // calendar file is reported by its full path.
        PreparePage(again, album, motive, 0, month, environmentFor(data));
        QVERIFY(again.Marks.holidays.isEmpty());
        QCOMPARE(again.Marks.calendarFileErrors, QStringList{ics});
        QVERIFY(!again.Marks.effect);
    }
};

QTEST_MAIN(TestPreparedPage)
#include "tst_preparedpage.moc"
