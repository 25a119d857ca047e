#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The server greets every caller with this line, so that a caller knows it reached this
// program and not something else listening under the name.
const QByteArray kGreeting = "Kelvo Pictarium single instance 1\n";
// One request a line: "raise", then "open <path>" when a file was named.
const QByteArray kRaise = "raise\n";
const QByteArray kOpen = "open ";
constexpr int kTimeoutMs = 1000;
// Socket paths end at 107 bytes on Linux (108 with the terminating zero).
constexpr qsizetype kMaxSocketPath = 106;

// The socket's path in `folder`: its plain name, or a short hash of it where the folder's
// path leaves no room for the name. Empty when even that does not fit.
QString socketPathIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString plain = folder + u"/KvpcalAppMutex"_s;
    if (plain.toUtf8().size() <= kMaxSocketPath)
        return plain;
    const QByteArray hash =
        QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString hashed = folder + u"/kvp-"_s + QString::fromLatin1(hash);
    return hashed.toUtf8().size() <= kMaxSocketPath ? hashed : QString();
}

// A folder in the user's data folder that only the user may enter, made when missing.
QString privateDataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return {};
    const QString folder = data + u"/run"_s;
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnly))
        return {};
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || (info.permissions() & others))
        return {};
    return folder;
}

// Reads until `wanted` bytes have come or the time is up.
QByteArray readFor(QLocalSocket &socket, qsizetype wanted)
{
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (received.size() < wanted && timer.elapsed() < kTimeoutMs) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(kTimeoutMs - timer.elapsed())))
            break;
        received += socket.read(wanted - received.size());
    }
    return received;
}

} // namespace

TSingleInstance::TSingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

QString TSingleInstance::DefaultName()
{
    // Qt's runtime folder belongs to the user alone (Qt gives none when it does not); a
    // path built from an empty one would land in a folder everyone shares.
    const QString runtime =
        socketPathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    return runtime.isEmpty() ? socketPathIn(privateDataFolder()) : runtime;
}

bool TSingleInstance::AskRunningInstanceToRaise(const QString &projectFile)
{
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    // Whatever does not greet as this program does is not obeyed.
    if (readFor(socket, kGreeting.size()) != kGreeting)
        return false;
    QByteArray request = kRaise;
    if (!projectFile.isEmpty())
        request += kOpen + projectFile.toUtf8() + '\n';
    socket.write(request);
    socket.waitForBytesWritten(kTimeoutMs);
    // The answer tells that the running program took the request.
    readFor(socket, 3);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen()
{
    if (m_name.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nothing answered on it as this program does (AskRunningInstanceToRaise came
        // first): a crashed run left it behind, or something else took the name.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            client->write(kGreeting);
            client->flush();
            auto buffer = std::make_shared<QByteArray>();
            connect(client, &QLocalSocket::readyRead, this, [this, client, buffer] {
                *buffer += client->readAll();
                // Whole lines only; a request may arrive in pieces.
                for (qsizetype end = buffer->indexOf('\n'); end >= 0; end = buffer->indexOf('\n')) {
                    const QByteArray line = buffer->left(end);
                    buffer->remove(0, end + 1);
                    // The requests are handled from the event loop, never inside this
                    // handler: opening a project may ask a question whose own event loop
                    // sees the caller hang up and this socket deleted under our feet.
                    if (line == "raise") {
                        client->write("ok\n");
                        client->flush();
                        QMetaObject::invokeMethod(
                            this, [this] { emit raiseRequested(); }, Qt::QueuedConnection);
                    } else if (line.startsWith(kOpen) && line.size() > kOpen.size()) {
                        const QString file = QString::fromUtf8(line.mid(kOpen.size()));
                        QMetaObject::invokeMethod(
                            this, [this, file] { emit openRequested(file); }, Qt::QueuedConnection);
                    }
                }
            });
        }
    });
    return true;
}
