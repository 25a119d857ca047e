#pragma once

#include <QDate>
#include <QObject>

#include <functional>

class QWidget;
class TCalendarDocument;
class TFormAdText;
class THolidayRegistry;
class TUserDialogs;

// New, Open, Save, Save as and Delete of calendar projects, the question whether to save
// changes, and the ad text. Each command returns whether it went through; a cancelled
// question or file dialog, or a failed save, leaves everything as it was.
class TProjectCommands : public QObject {
    Q_OBJECT
public:
    // `rules` tell which holiday region a new project can take.
    TProjectCommands(TCalendarDocument &document, TUserDialogs &dialogs,
                     const THolidayRegistry &rules, QWidget *window, QObject *parent = nullptr);

    void SetAdTextForm(TFormAdText *form) { m_adTextForm = form; }

    // Today's date, from which new calendars propose their first month (tests set a day).
    std::function<QDate()> Today = &QDate::currentDate;
    // The first month a new calendar proposes.
    QDate proposedFirstMonth() const;

    // Asks whether to save a changed project; true when the caller may go on.
    bool querySaveChanges();
    // Asks for a name and the first month, then starts a new project of that name.
    bool newCalendar();
    // A new project of that name whose calendar begins in `firstMonth` (the proposal of a
    // new calendar when not given).
    bool newProject(const QString &name, const QDate &firstMonth = QDate());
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
    void tellSaveFailed(const QString &fileName, const QString &error);

    TCalendarDocument &m_document;
    TUserDialogs &m_dialogs;
    const THolidayRegistry &m_rules;
    QWidget *m_window;
    TFormAdText *m_adTextForm = nullptr;
};
