#pragma once

#include <QWidget>

class QCheckBox;
class QTreeWidget;
class TAlbum;

// The holidays page: whether the month grids show holidays, and the list of holidays and
// own dates.
class THolidaysPage : public QWidget {
    Q_OBJECT
public:
    explicit THolidaysPage(QWidget *parent = nullptr);

    void ShowProject(const TAlbum *album);

private:
    QCheckBox *m_useHolidays;
    QTreeWidget *m_dates;
};
