#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user. The first instance listens on a local socket in a folder
// only the user may enter; a second one connects, makes sure this program answers,
// asks it to bring its window to the front (and to open the project file it was started
// with), and ends. Anything else listening there is ignored: the program starts anyway.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the socket's path (or a bare name for a socket in the temporary folder); the
    // program uses DefaultName(), tests their own. An empty name turns the guard off.
    explicit TSingleInstance(const QString &name, QObject *parent = nullptr);

    // "KvpcalAppMutex" in the user's runtime folder, else in a folder of the user's own
    // data that only the user may enter; empty when neither can hold it.
    static QString DefaultName();

    // True when this program answered on the socket: it was asked to raise its window, and
    // to open `projectFile` when one is given.
    bool AskRunningInstanceToRaise(const QString &projectFile = QString());
    // Starts listening. A socket left behind by a crashed run (or one that did not answer
    // as this program does) is removed first. False when listening fails; the program then
    // runs without the single-instance guard.
    bool Listen();

signals:
    void raiseRequested();
    void openRequested(const QString &projectFile);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
