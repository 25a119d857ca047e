#pragma once

#include "common/safewrite.h"

#include <QMessageBox>
#include <QString>

class QDialog;
class QUrl;
class QWidget;

// Every modal question, message, file dialog and modal window of the program goes through
// this seam. The program uses the real Qt dialogs; tests give scripted answers, so that no
// test ever waits on a modal loop.
class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;

    // A message box with the given buttons; returns the button chosen (Cancel or the
    // escape button when it was closed).
    virtual QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
    // A message with an OK button.
    virtual void Tell(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                      const QString &text) = 0;
    // A file to open or to save, or an empty path when cancelled. `filter` is in Qt's
    // form ("Kalender-Alben (*.alx)").
    virtual QString OpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    virtual QStringList OpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filter) = 0;
    virtual QString SaveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    // Runs one of the program's own dialogs modally; returns its result code.
    virtual int Run(QDialog *dialog) = 0;
};

// The real dialogs.
class TDesktopDialogs : public TUserDialogs {
public:
    QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void Tell(QWidget *parent, QMessageBox::Icon icon, const QString &title,
              const QString &text) override;
    QString OpenFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter) override;
    QStringList OpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &title, const QString &proposed,
                         const QString &filter, const QString &defaultSuffix) override;
    int Run(QDialog *dialog) override;
};

// A filter as the language file writes it ("Kalender-Alben|*.alx") in Qt's form
// ("Kalender-Alben (*.alx)").
QString QtFileFilter(const QString &pipeFilter);

// Asks whether an existing file may be replaced (true when there is none).
bool ConfirmReplace(TUserDialogs &dialogs, QWidget *parent, const QString &fileName);

// Tells that the settings could not be saved, when `saved` failed (the old ones stay).
void TellIfSettingsNotSaved(TUserDialogs &dialogs, QWidget *parent, const TWriteResult &saved);

// Opens a web page in the user's browser; where none can be started, the address is shown
// in a message to copy from.
void OpenLink(TUserDialogs &dialogs, QWidget *parent, const QUrl &url);
