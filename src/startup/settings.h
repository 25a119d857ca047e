#pragma once

#include "common/safewrite.h"

#include <QLocale>
#include <QString>

class THolidayRegistry;

// The per-user settings store: QSettings("Nordwerk", "Kelvo Pictarium") with the groups
// "Global" (folders, the assistant switch) and "Positions" (window bounds).
inline const QString SettingsOrganization = QStringLiteral("Nordwerk");
inline const QString SettingsApplication = QStringLiteral("Kelvo Pictarium");

// Reads LastDir, LastImageDir and ShowAssistantAtStart; missing values give the user's
// documents folder, pictures folder and true.
void LoadSettings();
// Writes them back; a store that cannot be written stays as it was, and the result says so.
TWriteResult SaveSettings();

// The holiday region a new project takes: the one the user chose last (empty: none); before
// any choice, the country of the regional settings when the holiday rules know it. A
// region the rules do not know counts as none.
QString NewProjectHolidayRegion(const THolidayRegistry &rules, const QLocale &regional);
TWriteResult SaveHolidayRegion(const QString &region);

// The printer the user chose last (empty: the system's default), and remembering it.
QString SavedPrinterName();
TWriteResult SavePrinterName(const QString &name);
