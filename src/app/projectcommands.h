#pragma once

#include <QObject>

class QWidget;
class TCalendarDocument;
class TFormAdText;
class TUserDialogs;

// New, Open, Save, Save as and Delete of calendar projects, the question whether to save
// changes, and the ad text. Each command returns whether it went through; a cancelled
// question or file dialog, or a failed save, leaves everything as it was.
class TProjectCommands : public QObject {
    Q_OBJECT
public:
    TProjectCommands(TCalendarDocument &document, TUserDialogs &dialogs, QWidget *window,
                     QObject *parent = nullptr);

    void SetAdTextForm(TFormAdText *form) { m_adTextForm = form; }

    // Asks whether to save a changed project; true when the caller may go on.
    bool querySaveChanges();
    // Asks for a name, then starts a new project of that name.
    bool newCalendar();
    bool newProject(const QString &name);
    // Asks for a project file, then opens it.
    bool openCalendar();
    bool openProject(const QString &fileName);
    bool save();
    bool saveAs();
    bool deleteProject();
    void editAdText();

signals:
    // A text for a panel of the window's status bar, and the progress of loading motives
    // (hidden when `maximum` is 0).
    void statusText(int panel, const QString &text);
    void progress(int value, int maximum);

private:
    bool confirmUnreadValues();
    void tellSaveFailed(const QString &fileName, const QString &error);

    TCalendarDocument &m_document;
    TUserDialogs &m_dialogs;
    QWidget *m_window;
    TFormAdText *m_adTextForm = nullptr;
};
