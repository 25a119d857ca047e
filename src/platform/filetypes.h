#pragma once

#include <QString>

// Makes project files open with this program from the desktop. On Linux this lives in
// the user's XDG folders: a MIME type with the extension's glob, a .desktop file for the
// program and the default application in mimeapps.list. Every operation returns false
// when something cannot be written; nothing is reported to the user.

// True when the extension maps to the type and the type opens with this program.
bool IsFileTypeRegistered(const QString &extension, const QString &typeName);
// Declares the type (with its description) and how the program opens and previews it.
bool RegisterFileType(const QString &typeName, const QString &description,
                      const QString &programPath);
// Points the extension at the type and makes the program its default, keeping a
// previous default application behind it.
bool AssociateExtension(const QString &extension, const QString &typeName);

// The check made at every start: registers and associates only when the extension does
// not yet open with the program (a program that was moved keeps its old registration).
void EnsureFileTypeRegistered(const QString &extension, const QString &typeName,
                              const QString &description, const QString &programPath);

// The names the registration uses, derived from the type name ("Kelvo Pictarium").
QString MimeTypeForFileType(const QString &typeName);  // application/x-kelvo-pictarium
QString DesktopIdForFileType(const QString &typeName); // kelvo-pictarium.desktop
