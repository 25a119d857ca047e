#pragma once

#include <QDate>
#include <QString>

class QWidget;
class TUserDialogs;

// What a new calendar needs before its pictures: its name and its first month.
struct TNewCalendar {
    QString name;
    QDate firstMonth;
};

// Asks for the name and the first month of a new calendar, proposing `values`. Returns true
// and the edited values when closed with OK.
bool QueryNewCalendar(TUserDialogs &dialogs, QWidget *parent, TNewCalendar &values);
