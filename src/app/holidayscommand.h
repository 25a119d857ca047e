#pragma once

#include <QString>
#include <QTextStream>

// Prints a region's holidays as lines of the holidays file, for this or another program.
struct THolidaysRequest {
    static constexpr int FirstYear = 1583; // the first full year of the Gregorian calendar
    static constexpr int LastYear = 9999;
    QString region;
    int firstYear = 0;
    int lastYear = 0;
    bool all = false; // the named days too, not only the public holidays
};

// Returns the process exit code; an unknown region is named on `err` with the codes
// nearest to it. The program's folders and language are set up (InitProgramFolders).
int RunHolidaysCommand(const THolidaysRequest &request, QTextStream &out, QTextStream &err);

class THolidayRegistry;

// Whether the rules know the region; else tells so on `err` with the nearest codes.
bool CheckHolidayRegion(const QString &region, const THolidayRegistry &rules, QTextStream &err);
