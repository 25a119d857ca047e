#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user. The first instance listens on a local socket; a second
// one connects, asks the first to bring its window to the front (and to open the project
// file it was started with), and ends. The socket is the user's own.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the socket's name; the program uses DefaultName(), tests their own.
    explicit TSingleInstance(const QString &name, QObject *parent = nullptr);

    // "KvpcalAppMutex" and the user, so that users and their sockets stay apart.
    static QString DefaultName();

    // True when another instance answered: it was asked to raise its window, and to open
    // `projectFile` when one is given.
    bool AskRunningInstanceToRaise(const QString &projectFile = QString());
    // Starts listening. A socket left behind by a crashed run is removed first. False when
    // listening fails; the program then runs without the single-instance guard.
    bool Listen();

signals:
    void raiseRequested();
    void openRequested(const QString &projectFile);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
