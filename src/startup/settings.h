#pragma once

#include <QString>

// The per-user settings store: QSettings("Nordwerk", "Kelvo Pictarium") with the groups
// "Global" (folders, the assistant switch) and "Positions" (window bounds).
inline const QString SettingsOrganization = QStringLiteral("Nordwerk");
inline const QString SettingsApplication = QStringLiteral("Kelvo Pictarium");

// Reads LastDir, LastImageDir and ShowAssistantAtStart; missing values give the user's
// documents folder, pictures folder and true.
void LoadSettings();
// Writes them back; a store that cannot be written is ignored.
void SaveSettings();

// The printer the user chose last (empty: the system's default), and remembering it.
QString SavedPrinterName();
void SavePrinterName(const QString &name);
