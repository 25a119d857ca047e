#include "calendar/calendarsetup.h"

#include "common/regionalformat.h"
#include "project/album.h"
#include "thumbs/thumblist.h"
#include "thumbs/thumbmaker.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int PageCount(int motives, const QDate &start, TPeriodEnd end)
{
    switch (end) {
    case TPeriodEnd::December:
        return std::min(motives, 13 - start.month());
    case TPeriodEnd::AfterMotives:
        return motives;
    case TPeriodEnd::OneYear:
        return std::min(motives, start.day() == 1 ? 12 : 13);
    }
    return 0;
}

QList<TMotive> LoadMotives(TAlbum &album)
{
    QList<TMotive> motives;
    // Each folder's library is opened once, without scanning (no extension belongs to
    // any kind), and is not compacted on closing.
    TThumbList library;
    const QStringList noKinds;
    for (qsizetype i = 0; i < album.Images.size();) {
        const QString path = album.Images.at(i);
        const QFileInfo info(QDir::fromNativeSeparators(path));
        if (!info.isFile()) {
            album.Images.removeAt(i);
            continue;
        }
        library.OpenFolder(info.absolutePath(), false, &noKinds);
        TMotive motive{path, {}, {}};
        if (const TThumb *entry = library.Thumbs(library.IndexOf(info.fileName()))) {
            motive.title = entry->Title;
            motive.description = entry->Description.value_or(QStringList());
        } else {
            TThumbnailOptions options;
            const TThumbnailResult made = MakeThumbnail(info.filePath(), options);
            if (made.metadata) {
                TThumb seeded;
                ApplyMetadata(seeded, *made.metadata, true, true, RegionalFormat::startupLocale());
                motive.title = seeded.Title;
                motive.description = seeded.Description.value_or(QStringList());
            }
        }
        motives.append(motive);
        ++i;
    }
    return motives;
}

void SetupMonthDisplay(TMonthPage &page, const TAlbum &album, const QList<TMotive> &motives,
                       int index, const QDate &month, TPeriodEnd end)
{
    if (index < 0 || index >= motives.size())
        return;
    const TMotive &motive = motives.at(index);
    QString description;
    for (const QString &line : motive.description)
        description += line + u"\r\n"_s;

    TElements elements = album.Elements;
    for (TCalElement &element : elements) {
        switch (element.ElType) {
        case teTitle:
            element.Text = album.Name;
            break;
        case teImage:
            element.Text = motive.path;
            break;
        case teImageTitle:
            element.Text = motive.title;
            break;
        case teImageDescr:
            element.Text = description;
            break;
        case teMonthDisplay:
            if (element.Font)
                page.MonthImage.Font = *element.Font;
            break;
        case teMonthName:
        case teNone:
            break;
        }
    }
    page.Elements = elements;

    page.MonthImage.StartDate = QDateTime(month, QTime(0, 0));
    page.StartDay = 0;
    page.EndDay = 0;
    const int startDay = album.StartDate.date().day();
    if (end == TPeriodEnd::OneYear && startDay > 1) {
        if (index == 0)
            page.StartDay = startDay;
        else if (index == 12)
            page.EndDay = startDay - 1;
    }
    page.Borders =
        TPageMargins{album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom};
    page.MonthImage.FirstDayOfWeek = album.Weekday1Monday ? 1 : 0;
    page.FrameType = album.FrameType;
    page.FrameNameImages = album.FrameNameImages;
    page.FitImage = album.FitImages;
    page.Style =
        album.Style >= csClassic && album.Style <= csLine ? TCalendarStyle(album.Style) : csClassic;
    page.SetUseHolidays(album.UseHolidays);
}
