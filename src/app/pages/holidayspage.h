#pragma once

#include <QLocale>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TCalendarDocument;
class TDateEntryForm;
class TMarkSources;
class TRegionChooser;
class TUserDialogs;
struct TPageEnvironment;

// The holidays page: whether the project's month grids show holidays, the region whose
// holidays the rules compute for the project (listed for the calendar's period), and the
// list of holidays and own dates that all projects share. Every change of the list is
// saved to the holidays file at once. The region's days and the calendar files' events
// come from the sources the window's pages are prepared with; dates are written in the
// environment's regional format.
class THolidaysPage : public QWidget {
    Q_OBJECT
public:
    THolidaysPage(TCalendarDocument &document, TUserDialogs &dialogs,
                  const TPageEnvironment &environment, QWidget *parent = nullptr);

    // Fills the list from the file (empty when there is none) and saves to it from now on.
    void LoadHolidayList(const QString &fileName);
    // Writes the list to the file in date order; tells the user when it cannot.
    bool SaveHolidayList();

    // The handlers of the page's controls.
    void BtnAddClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void ChkUseHolidaysClick(bool checked);
    void RegionChosen(const QString &region);
    void BtnAddCalendarFileClick();
    void BtnRemoveCalendarFileClick();
    // Names the regions and computed holidays anew in the program's language.
    void Retranslate();

    QTreeWidget *Dates() const { return m_dates; }
    QTreeWidget *ComputedDates() const { return m_computed; }
    QTreeWidget *CalendarFiles() const { return m_calendarFiles; }
    TRegionChooser *RegionChooser() const { return m_region; }
    TDateEntryForm *DateEntryForm() const { return m_dateEntry; }
    QString FileName() const { return m_fileName; }

protected:
    // Without a marked entry the list opens at the coming dates.
    void showEvent(QShowEvent *event) override;

private:
    // A date as the list writes it: in the user's short format, or "mm/dd/yyyy" once the
    // file holds a date in that form.
    QString formatDate(const QDate &date) const;
    void sortAndShow(QTreeWidgetItem *item);
    void showValues();
    void showComputedHolidays();
    void showCalendarFiles();
    void showLegend();
    void calendarFileChanged(QTreeWidgetItem *item, int column);

    TUserDialogs &m_dialogs;
    QLocale m_regional;
    std::shared_ptr<TMarkSources> m_sources;
    bool m_monthFirst = false;
    QString m_fileName;
    TCalendarDocument *m_document;
    QCheckBox *m_useHolidays;
    TRegionChooser *m_region;
    QTreeWidget *m_computed;
    QTreeWidget *m_calendarFiles;
    QTreeWidget *m_dates;
    TDateEntryForm *m_dateEntry;
    QLabel *m_legend; // how the month grids mark the days
};
