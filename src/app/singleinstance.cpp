#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One request a line: "raise", then "open <path>" when a file was named. A program of an
// earlier version reads the "raise" and ignores the rest.
const QByteArray kRaise = "raise\n";
const QByteArray kOpen = "open ";
constexpr int kTimeoutMs = 1000;

} // namespace

TSingleInstance::TSingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

QString TSingleInstance::DefaultName()
{
    // The home folder stands for the user on every system; hashed, it makes a short name
    // that is safe as a socket name.
    const QByteArray user = QDir::homePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex();
    return u"KvpcalAppMutex-"_s + QString::fromLatin1(hash.left(16));
}

bool TSingleInstance::AskRunningInstanceToRaise(const QString &projectFile)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    QByteArray request = kRaise;
    if (!projectFile.isEmpty())
        request += kOpen + projectFile.toUtf8() + '\n';
    socket.write(request);
    socket.waitForBytesWritten(kTimeoutMs);
    // The answer tells that the running program took the request.
    socket.waitForReadyRead(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered on it (AskRunningInstanceToRaise came first): a crashed run left
        // it behind.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(client, &QLocalSocket::readyRead, this, [this, client, buffer] {
                *buffer += client->readAll();
                // Whole lines only; a request may arrive in pieces.
                for (qsizetype end = buffer->indexOf('\n'); end >= 0; end = buffer->indexOf('\n')) {
                    const QByteArray line = buffer->left(end);
                    buffer->remove(0, end + 1);
                    if (line == "raise") {
                        client->write("ok\n");
                        client->flush();
                        emit raiseRequested();
                    } else if (line.startsWith(kOpen) && line.size() > kOpen.size()) {
                        emit openRequested(QString::fromUtf8(line.mid(kOpen.size())));
                    }
                }
            });
        }
    });
    return true;
}
