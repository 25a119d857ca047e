/*
 * Runs the page for holidays, calendar files and the user's own dates, which live in two places.
 * The switch, the region and the calendar files belong to the document: handlers change it there,
 * and its changed signal leads to showValues, which fills the controls again. The own dates belong
 * to a text file that LoadHolidayList reads and names; adding, editing or deleting an entry writes
 * the whole list back at once through SaveHolidayList. The computed list is only a view, rebuilt
 * from region rules and calendar files while the page is visible.
 */
#include "app/pages/holidayspage.h"

#include "app/calendarfileproblem.h"
#include "calendar/calendarsetup.h"
#include "holidays/holidayregistry.h"
#include "owndates/owndates.h"
#include "project/globals.h"
#include "startup/settings.h"
#include "widgets/regionchooser.h"

#include "common/regionalformat.h"
#include "common/safewrite.h"
#include "common/textcodec.h"
#include "dialogs/dateentryform.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "render/holidays.h"
#include "render/monthimage.h"
#include "widgets/named.h"
#include "widgets/userdialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The date of a list entry as its text reads: "mm/dd/yyyy" when it holds a "/", else the
// user's short format. Invalid when it cannot be read.
QDate entryDate(const QString &text, const QLocale &regional)
{
    // The slash is tested before the locale is asked. So 03/04/2025 is read as 4 March even where
    // the regional format would put the day first, while 25.12.2025 goes to the regional parser.
    const QString trimmed = text.trimmed();
    return trimmed.contains(u'/') ? RegionalFormat::parseMonthFirstDate(trimmed)
                                  : RegionalFormat::parseDate(trimmed, regional);
}

// An entry of the list, ordered by its date and showing it in the user's regional format;
// the file keeps the date as it was written. Entries whose date cannot be read show as
// they were written and sort after all others.
class THolidayItem : public QTreeWidgetItem {
public:
    // The date column starts empty and is filled by setDate, so creating and editing an entry
    // share one way of showing it.
    THolidayItem(const QString &stored, const QString &description, const QLocale &regional)
        : QTreeWidgetItem(QStringList{QString(), description}), m_regional(regional)
    {
        setDate(stored, entryDate(stored, regional));
    }
    // Takes the text for the file and the date for display separately; the caller must make sure
    // that they mean the same day. A stored 12/25/2025 may thus be shown as 25.12.2025 and still
    // be saved as it was.
    void setDate(const QString &stored, const QDate &date)
    {
        m_stored = stored;
        m_date = date;
        setText(0, date.isValid() ? RegionalFormat::formatDate(date, m_regional) : stored);
    }
    QDate date() const { return m_date; }
    QString stored() const { return m_stored; }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // The cast is valid only while the tree holds nothing but THolidayItem objects; the page's
        // other casts rely on the same rule. The sort column is ignored. Two readable dates
        // compare by day, a readable one precedes an unreadable one, and two unreadable ones
        // compare by their text.
        const QDate otherDate = static_cast<const THolidayItem &>(other).m_date;
        if (m_date.isValid() != otherDate.isValid())
            return m_date.isValid();
        if (!m_date.isValid())
            return text(0) < other.text(0);
        return m_date < otherDate;
    }

private:
    QLocale m_regional;
    QString m_stored;
    QDate m_date;
};

} // namespace

THolidaysPage::THolidaysPage(TCalendarDocument &document, TUserDialogs &dialogs,
                             const TPageEnvironment &environment, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_regional(environment.regional),
      m_sources(environment.sources), m_document(&document),
      m_useHolidays(named(new QCheckBox(u"Feiertage &verwenden"_s), u"ChkUseHolidays"_s)),
      m_region(named(new TRegionChooser(environment.sources->rules()), u"RegionChooser"_s)),
      m_computed(named(new QTreeWidget, u"LBComputed"_s)),
      m_calendarFiles(named(new QTreeWidget, u"LBCalendarFiles"_s)),
      m_dates(named(new QTreeWidget, u"LBDates"_s)), m_dateEntry(new TDateEntryForm(this)),
      m_legend(named(new QLabel, u"LblLegend"_s))
{
    setObjectName(u"TabHolidays"_s);
    m_useHolidays->setChecked(true);
    m_dates->setHeaderLabels({u"Datum"_s, u"Beschreibung"_s});
    m_dates->setColumnWidth(0, 100);
    m_dates->setRootIsDecorated(false);
    m_dates->setAllColumnsShowFocus(true);
    m_dates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dates->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The order of the rows is set by the program, so a click on the header is to have no effect.
    m_dates->header()->setSectionsClickable(false);
    // The region's holidays are computed: they are shown, not edited.
    m_computed->setHeaderLabels({u"Datum"_s, u"Feiertag oder Termin"_s, u"Quelle"_s});
    m_computed->setColumnWidth(0, 100);
    m_computed->setRootIsDecorated(false);
    m_computed->setSelectionMode(QAbstractItemView::NoSelection);
    // Nothing to select, but a long list to read: the keys scroll it.
    m_computed->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_computed->header()->setStretchLastSection(false);
    m_computed->setColumnWidth(2, 160);
    // The calendar files whose events the grids show as own dates, each with its switch
    // for counting the years of yearly events.
    m_calendarFiles->setHeaderLabels({u"Kalenderdateien"_s, u"Alter / Jahre anzeigen"_s});
    m_calendarFiles->setRootIsDecorated(false);
    m_calendarFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_calendarFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_calendarFiles->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_calendarFiles->header()->setStretchLastSection(false);
    m_calendarFiles->header()->setSectionsClickable(false);
    m_calendarFiles->setMaximumHeight(90);
    // Only the user's ticks should arrive here; showCalendarFiles blocks the signal while it fills
    // the entries.
    connect(m_calendarFiles, &QTreeWidget::itemChanged, this, &THolidaysPage::calendarFileChanged);
    m_computed->header()->setSectionsClickable(false);
    connect(m_region, &TRegionChooser::regionChosen, this, &THolidaysPage::RegionChosen);

    auto *buttons = new QVBoxLayout;
    // One row per button: object name, caption and the method it calls. A further button needs
    // only another row and the matching array size.
    const std::array<std::tuple<QString, QString, void (THolidaysPage::*)()>, 3> commands = {
        {{u"BtnAdd"_s, u"&Termin hinzufügen..."_s, &THolidaysPage::BtnAddClick},
         {u"BtnEdit"_s, u"Bearbe&iten"_s, &THolidaysPage::BtnEditClick},
         {u"BtnDelete"_s, u"&Löschen"_s, &THolidaysPage::BtnDeleteClick}}};
    for (const auto &[name, text, handler] : commands) {
        auto *button = named(new QPushButton(text), name);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // Qt drops the signal's item and column, as the handler takes no arguments. It works on the
    // current item, which the double click has just set.
    connect(m_dates, &QTreeWidget::itemDoubleClicked, this, &THolidaysPage::BtnEditClick);
    // clicked comes only from the user, whereas toggled would also report the setChecked calls
    // made when showing the document.
    connect(m_useHolidays, &QCheckBox::clicked, this, &THolidaysPage::ChkUseHolidaysClick);

    auto *list = new QHBoxLayout;
    list->addWidget(m_dates, 1);
    list->addLayout(buttons);
    auto *group = named(new QGroupBox(u"Feiertage"_s), u"GBHolidays"_s);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_useHolidays);
    auto *regionRow = new QHBoxLayout;
    regionRow->addWidget(buddyLabel(u"Re&gion:"_s, u"LblRegion"_s, m_region));
    regionRow->addWidget(m_region, 1);
    groupLayout->addLayout(regionRow);
    groupLayout->addWidget(
        buddyLabel(u"Feiertage der Region und Termine der Kalenderdateien im &Zeitraum "
                   u"des Kalenders:"_s,
                   u"LblComputed"_s, m_computed));
    // The period's days are the long list; the own dates are few, most often none.
    groupLayout->addWidget(m_computed, 2);
    m_legend->setProperty("tag", 1); // made of texts of its own, with their colours
    m_legend->setWordWrap(true);
    groupLayout->addWidget(m_legend);
    auto *filesRow = new QHBoxLayout;
    filesRow->addWidget(m_calendarFiles, 1);
    auto *fileButtons = new QVBoxLayout;
    const std::array<std::tuple<QString, QString, void (THolidaysPage::*)()>, 2> fileCommands = {
        {{u"BtnAddCalendarFile"_s, u"&Kalenderdatei hinzufügen..."_s,
          &THolidaysPage::BtnAddCalendarFileClick},
         {u"BtnRemoveCalendarFile"_s, u"Entfe&rnen"_s,
          &THolidaysPage::BtnRemoveCalendarFileClick}}};
    for (const auto &[name, text, handler] : fileCommands) {
        auto *button = named(new QPushButton(text), name);
        connect(button, &QPushButton::clicked, this, handler);
        fileButtons->addWidget(button);
    }
    fileButtons->addStretch(1);
    filesRow->addLayout(fileButtons);
    groupLayout->addLayout(filesRow);
    groupLayout->addWidget(buddyLabel(u"&Eigene Termine:"_s, u"LblOwnDates"_s, m_dates));
    groupLayout->addLayout(list, 1);
    (new QVBoxLayout(this))->addWidget(group);
    // The aspect of the change is not looked at: whatever changed in the document, start date and
    // motives included, may alter the period or the lists.
    connect(m_document, &TCalendarDocument::changed, this, &THolidaysPage::showValues);
    // Calendar files are read in the background; the list shows their events when ready.
    connect(m_sources->calendarFiles().notifier(), &TCalendarFileNotifier::datesReady, this,
            [this] {
                // A hidden page can skip this, since showEvent computes the list anyway.
                if (isVisible())
                    showComputedHolidays();
            });
    showValues();
    showLegend();
}

// How the month grids mark the days, each mark shown as it looks.
void THolidaysPage::showLegend()
{
    // The label shows rich text, so the words are escaped before they go between the tags. The
    // three values are filled in together, so a percent sign in a translation is not taken for a
    // placeholder.
    const auto sample = [](const QColor &colour, const QString &style, const QString &text) {
        return u"<span style=\"color:%1;%2\">%3</span>"_s.arg(colour.name(), style,
                                                              text.toHtmlEscaped());
    };
    const QStringList samples{
        sample(TMonthImage::HolidayColour(), u"font-weight:bold"_s,
               Translate(u"HolidayLegendRed"_s, u"Rot"_s)),
        sample(TMonthImage::OwnDateColour(), u"font-weight:bold;text-decoration:underline"_s,
               Translate(u"HolidayLegendBlue"_s, u"Dunkelblau, unterstrichen"_s)),
        sample(palette().color(QPalette::WindowText), QString(),
               Translate(u"HolidayLegendPlain"_s, u"Ohne Farbe, mit Namen"_s))};
    // The sentence is escaped first and the samples are inserted afterwards. The other way round,
    // their span tags would appear as text.
    m_legend->setText(FormatMessage(
        Translate(u"HolidayLegend"_s,
                  u"In dieser Liste und im Kalendarium: %s – Feiertage und eigene Termine; "
                  u"%s – Termine aus Kalenderdateien (im Kalendarium mit Namen, wo Platz ist); "
                  u"%s – Gedenktage der Region."_s)
            .toHtmlEscaped(),
        samples));
}

void THolidaysPage::showValues()
{
    // A document that is not open shows the switch ticked, and this must not look like a choice
    // made by the user.
    const QSignalBlocker blocker(m_useHolidays);
    m_useHolidays->setChecked(m_document->isOpen() ? m_document->album().UseHolidays : true);
    m_region->setEnabled(m_document->isOpen());
    m_region->setRegion(m_document->isOpen() ? m_document->album().HolidayRegion : QString());
    showCalendarFiles();
    // Computed when the page is seen: the rules are not read for a window that starts.
    if (isVisible())
        showComputedHolidays();
}

void THolidaysPage::showComputedHolidays()
{
    // Emptied before the test, so that closing the document leaves no rows behind.
    m_computed->clear();
    if (!m_document->isOpen())
        return;
    const TAlbum &album = m_document->album();
    const QDate start = album.StartDate.date();
    // The list starts with the first of the month, whatever day the start date holds.
    const QDate first(start.year(), start.month(), 1);
    // The calendar's months; without motives, the months up to its end.
    int months = PageCount(m_document->motiveCount(), start, album.PeriodEnd);
    // Up to December, a start in September gives 13 - 9 = 4 months, September to December; the
    // other ends use a full year.
    if (months <= 0)
        months = album.PeriodEnd == TPeriodEnd::December ? 13 - start.month() : 12;
    // The first day after the period. Four months from 1 September 2025 give 1 January 2026, which
    // is no longer part of the list.
    const QDate end = first.addMonths(months);
    QList<QTreeWidgetItem *> items;
    // Each row in the colour its day has in the month grids, as the legend says: public
    // holidays red, calendar files' events dark blue, the region's observances plain.
    const auto add = [&](const QDate &date, const QString &name, const QString &source,
                         const QColor &colour) {
        auto *item =
            new QTreeWidgetItem({RegionalFormat::formatDate(date, m_regional), name, source});
        // The shown text follows the regional format and would not sort by time, so the date
        // itself is kept with the row for the sort below.
        item->setData(0, Qt::UserRole, date);
        // An invalid colour means the normal text colour: the loop then does not run at all.
        for (int column = 0; colour.isValid() && column < 3; ++column)
            item->setForeground(column, colour);
        items.append(item);
    };
    if (!album.HolidayRegion.isEmpty()) {
        const QString region = m_sources->rules().regionName(album.HolidayRegion, EnglishActive);
        // The year of the end is included although the end itself is not. With an end of 1 January
        // 2026 the holidays of 2026 are computed too, and the test on the date drops them.
        for (int year = first.year(); year <= end.year(); ++year) {
            for (const TComputedHoliday &day :
                 m_sources->rules().holidays(album.HolidayRegion, year)) {
                if (day.date >= first && day.date < end)
                    add(day.date, day.name(EnglishActive), region,
                        day.isPublic ? TMonthImage::HolidayColour() : QColor());
            }
        }
    }
    // The calendar files' events; a file that cannot be read says why in the list.
    for (const TCalendarFile &file : album.CalendarFiles) {
        // This call is given the last day of the period rather than the day after it, hence one
        // day less. It does not wait for a file still being read; the result is then marked
        // pending, and datesReady brings the page back here.
        const TCalendarFileResult read = m_sources->calendarFiles().dates(
            file.path, first, end.addDays(-1), QTimeZone::systemTimeZone(), {file.showYears},
            TCalendarFileWait::No);
        const QString source = QFileInfo(file.path).fileName();
        if (read.pending) {
            items.prepend(new QTreeWidgetItem(
                {QString(), Translate(u"CalendarFileReading"_s, u"Wird gelesen …"_s), source}));
            continue;
        }
        // A file that could not be read is reported first; failing that, what was left out of it.
        // Either way the dates that were obtained are still added below.
        QString problem = CalendarFileProblem(file.path, read);
        if (problem.isEmpty())
            problem = CalendarFileLeftOut(read);
        if (!problem.isEmpty()) {
            auto *item = new QTreeWidgetItem({QString(), problem, source});
            item->setForeground(1, QColor(200, 0, 0));
            item->setToolTip(1, problem);
            items.prepend(item);
        }
        for (const TOwnDate &own : read.dates)
            add(own.date, own.name, source, TMonthImage::OwnDateColour());
    }
    // Notes about files carry no date, and an invalid QDate compares as earlier than any valid
    // one, so they stay at the top. The stable sort keeps the order of adding within a day: the
    // region's holidays come before the events of calendar files.
    std::stable_sort(items.begin(), items.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return a->data(0, Qt::UserRole).toDate() < b->data(0, Qt::UserRole).toDate();
    });
    // From here the tree owns the rows. Until then nothing does, so a return between their
    // creation and this line would leak them.
    m_computed->addTopLevelItems(items);
}

// The entries are updated where they are: a tick in the list changes the document, which
// shows its files again while the view is still handling the tick on its entry.
void THolidaysPage::showCalendarFiles()
{
    // Without this, setting a tick below would call calendarFileChanged and write to the document
    // in the middle of showing it.
    const QSignalBlocker blocker(m_calendarFiles);
    const QList<TCalendarFile> files =
        m_document->isOpen() ? m_document->album().CalendarFiles : QList<TCalendarFile>();
    // Surplus entries go from the end, so the ones before them keep their objects.
    // takeTopLevelItem gives up ownership, therefore the delete.
    while (m_calendarFiles->topLevelItemCount() > files.size())
        delete m_calendarFiles->takeTopLevelItem(m_calendarFiles->topLevelItemCount() - 1);
    while (m_calendarFiles->topLevelItemCount() < files.size()) {
        auto *item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        m_calendarFiles->addTopLevelItem(item);
    }
    for (int i = 0; i < files.size(); ++i) {
        QTreeWidgetItem *item = m_calendarFiles->topLevelItem(i);
        // The native form is only for reading. Entries are matched to the document's files by
        // position, never by this text, so the order here has to equal that of the album.
        const QString path = QDir::toNativeSeparators(files.at(i).path);
        item->setText(0, path);
        item->setToolTip(0, path);
        item->setCheckState(1, files.at(i).showYears ? Qt::Checked : Qt::Unchecked);
    }
}

void THolidaysPage::calendarFileChanged(QTreeWidgetItem *item, int column)
{
    const int index = m_calendarFiles->indexOfTopLevelItem(item);
    // Column 0 holds the path and has no switch. An index of -1 means the item is not in the list.
    if (column != 1 || index < 0 || !m_document->isOpen())
        return;
    QList<TCalendarFile> files = m_document->album().CalendarFiles;
    if (index >= files.size())
        return;
    // The change is made in a copy and handed over as a whole list, so the document sees one
    // change and can announce it.
    files[index].showYears = item->checkState(1) == Qt::Checked;
    m_document->setCalendarFiles(files);
}

void THolidaysPage::BtnAddCalendarFileClick()
{
    if (!m_document->isOpen())
        return;
    const QStringList chosen = m_dialogs.OpenFileNames(
        this, Translate(u"AddCalendarFileTitle"_s, u"Kalenderdatei hinzufügen"_s),
        GetMyDocumentsFolder(),
        QtFileFilter(Translate(u"CalendarFileFilter"_s, u"iCalendar-Dateien (*.ics)|*.ics"_s)));
    // A cancelled dialog returns no names, the loop does nothing, and the size stays the same, so
    // the document is not touched.
    QList<TCalendarFile> files = m_document->album().CalendarFiles;
    const qsizetype before = files.size();
    for (const QString &path : chosen) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        // Compares with the files accepted so far in this loop too, so a path given twice is added
        // once. Paths are made absolute first, because a relative one would not match its stored
        // form. Files beyond MaxCalendarFiles are passed over silently.
        const bool known = std::any_of(files.cbegin(), files.cend(),
                                       [&](const TCalendarFile &f) { return f.path == absolute; });
        if (!known && files.size() < MaxCalendarFiles)
            files.append({absolute, false});
    }
    if (files.size() != before)
        m_document->setCalendarFiles(files);
}

void THolidaysPage::BtnRemoveCalendarFileClick()
{
    // Without a current item the index is -1, which the next test catches.
    const int index = m_calendarFiles->indexOfTopLevelItem(m_calendarFiles->currentItem());
    if (index < 0 || !m_document->isOpen())
        return;
    QList<TCalendarFile> files = m_document->album().CalendarFiles;
    if (index < files.size()) {
        files.removeAt(index);
        m_document->setCalendarFiles(files);
    }
}

void THolidaysPage::RegionChosen(const QString &region)
{
    if (!m_document->isOpen())
        return;
    m_document->setHolidayRegion(region);
    // A new project takes the region chosen last.
    TellIfSettingsNotSaved(m_dialogs, this, SaveHolidayRegion(region));
}

void THolidaysPage::Retranslate()
{
    m_region->retranslate();
    showLegend();
    // The names of the region and its holidays depend on the language, so the rows are built
    // again. A hidden page gets this from showEvent.
    if (isVisible())
        showComputedHolidays();
}

void THolidaysPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showComputedHolidays();
    // A current entry means the user has already worked in the list, so its position is left
    // alone.
    if (m_dates->currentItem())
        return;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < m_dates->topLevelItemCount(); ++i) {
        auto *item = static_cast<THolidayItem *>(m_dates->topLevelItem(i));
        // The list is sorted, so the first hit is the next date from today on. Unreadable entries
        // stand at the end and are reached only when all readable dates are past. With past dates
        // alone the loop finds nothing and the list does not scroll.
        if (!item->date().isValid() || item->date() >= today) {
            m_dates->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void THolidaysPage::ChkUseHolidaysClick(bool checked)
{
    // The switch is saved with the project, so changing it is a change of the project.
    m_document->setUseHolidays(checked);
}

QString THolidaysPage::formatDate(const QDate &date) const
{
    // Writes new dates the way the file already does. When a date with a slash has been loaded, 24
    // December 2025 becomes 12/24/2025, and the slash lets entryDate read it month first again.
    return m_monthFirst ? date.toString(u"MM/dd/yyyy"_s)
                        : RegionalFormat::formatDate(date, m_regional);
}

void THolidaysPage::LoadHolidayList(const QString &fileName)
{
    // Set before the file is opened: when there is no file yet, the list stays empty and the first
    // save still knows where to write.
    m_fileName = fileName;
    m_dates->clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QString &line : HolidayLines(file.readAll(), fileName)) {
        // A line without a date field gets a text that no format can read, so the entry stays
        // visible at the end of the list instead of being lost.
        const QString date = HolidayField(line, 1, u"<invalid>"_s);
        // A single date with a slash is enough, and the flag then stays set for the entries that
        // follow.
        m_monthFirst = m_monthFirst || date.contains(u'/');
        m_dates->addTopLevelItem(new THolidayItem(
            date, TextCodec::cutText(HolidayField(line, 2, QString()), MaxHolidayNameLength),
            m_regional));
    }
    m_dates->sortItems(0, Qt::AscendingOrder);
}

bool THolidaysPage::SaveHolidayList()
{
    // The file is written in the order of the rows, so sorting here puts it in order of date.
    m_dates->sortItems(0, Qt::AscendingOrder);
    QString text;
    for (int i = 0; i < m_dates->topLevelItemCount(); ++i) {
        const auto *item = static_cast<const THolidayItem *>(m_dates->topLevelItem(i));
        // Each line is date, semicolon, description, such as 12/25/2025;Weihnachten. The stored
        // text is used instead of the shown one, so entries that were not edited keep their
        // spelling, unreadable ones included.
        text += item->stored() + u';' + item->text(1) + u"\r\n"_s;
    }
    // Written beside the old file and renamed over it: a failed save keeps the old list.
    if (WriteFileSafely(m_fileName, TextCodec::encode(text)).ok)
        return true;
    m_dialogs.Tell(
        this, QMessageBox::Critical, Translate(u"ErrorCaption"_s, u"Fehler"_s),
        Translate(u"CannotWriteFile"_s, u"Die Datei \"%s\" kann nicht geschrieben werden."_s)
            .replace(u"%s"_s, QDir::toNativeSeparators(m_fileName)));
    // The entries on screen keep the user's change after a failure; the next save tries again with
    // the whole list.
    return false;
}

void THolidaysPage::sortAndShow(QTreeWidgetItem *item)
{
    // Sorting may move the entry to another row, but its pointer stays valid, so it is selected by
    // pointer afterwards.
    m_dates->sortItems(0, Qt::AscendingOrder);
    m_dates->setCurrentItem(item);
    m_dates->scrollToItem(item);
}

void THolidaysPage::BtnAddClick()
{
    // The form is reused for adding and editing, so the values of its last use have to be replaced
    // first.
    m_dateEntry->DatePick()->setDate(QDate::currentDate());
    m_dateEntry->EDescr()->clear();
    if (m_dialogs.Run(m_dateEntry) != QDialog::Accepted)
        return;
    const QString description = m_dateEntry->EDescr()->text();
    // An entry without a description is not added, and nothing is written.
    if (description.isEmpty())
        return;
    const QDate date = m_dateEntry->DatePick()->date();
    // The constructor reads the date back from the text, so formatDate has to produce a form that
    // entryDate understands.
    auto *item = new THolidayItem(formatDate(date), description, m_regional);
    m_dates->addTopLevelItem(item);
    sortAndShow(item);
    SaveHolidayList();
}

void THolidaysPage::BtnEditClick()
{
    auto *item = static_cast<THolidayItem *>(m_dates->currentItem());
    if (!item)
        return;
    // An unreadable date cannot be put into the form, so today is offered. Accepting replaces the
    // old text, even if only the description was meant to change.
    m_dateEntry->DatePick()->setDate(item->date().isValid() ? item->date() : QDate::currentDate());
    m_dateEntry->EDescr()->setText(item->text(1));
    if (m_dialogs.Run(m_dateEntry) != QDialog::Accepted)
        return;
    const QDate date = m_dateEntry->DatePick()->date();
    // The date is given along with its text, so it is not parsed again.
    item->setDate(formatDate(date), date);
    item->setText(1, m_dateEntry->EDescr()->text());
    sortAndShow(item);
    SaveHolidayList();
}

void THolidaysPage::BtnDeleteClick()
{
    QTreeWidgetItem *item = m_dates->currentItem();
    if (!item)
        return;
    if (m_dialogs.Ask(
            this, QMessageBox::Question, Translate(u"DelDateEntryCapt"_s, u"Eintrag löschen"_s),
            Translate(u"DelDateEntry"_s, u"Soll der markierte Eintrag wirklich gelöscht werden?"_s),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting a tree item also takes it out of its tree, so the save that follows no longer
    // writes it.
    delete item;
    SaveHolidayList();
}
