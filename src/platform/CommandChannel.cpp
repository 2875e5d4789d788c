#include "platform/CommandChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>
#include <memory>

#include "platform/NativePath.h"
#include "platform/PlatformLog.h"

namespace {

constexpr qsizetype kHeaderSize = 4;
// A command line is far shorter; anything longer is not one of ours.
constexpr quint32 kLargestMessage = 64u * 1024u * 1024u;
constexpr char kAcknowledgement = 0x06;

bool peerIsOurUser(const QLocalSocket* socket) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                     &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QString textOf(const QByteArray& payload) {
    if (payload.size() == 1 && payload.at(0) == '\0')
        return QString();
    return NativePath::toText(payload);
}

}  // namespace

CommandServer::CommandServer(QObject* parent) : QObject(parent) {}

CommandServer::~CommandServer() {
    close();
}

bool CommandServer::listen(const QString& socketPath) {
    close();
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CommandServer::acceptConnections);
    if (m_server->listen(socketPath))
        return true;
    qCDebug(dorvanePlatformLog) << "command channel: cannot listen:" << m_server->errorString();
    delete m_server;
    m_server = nullptr;
    return false;
}

void CommandServer::close() {
    if (m_server == nullptr)
        return;
    // Connections already accepted are dropped too, so that nothing is handled after this. The
    // objects go later: this may run inside the handler of one of them.
    m_server->close();
    const QList<QLocalSocket*> connections = m_server->findChildren<QLocalSocket*>();
    for (QLocalSocket* socket : connections) {
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
    m_server->deleteLater();
    m_server = nullptr;
}

bool CommandServer::isListening() const {
    return m_server != nullptr && m_server->isListening();
}

void CommandServer::acceptConnections() {
    while (m_server != nullptr && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsOurUser(socket)) {
            qCDebug(dorvanePlatformLog) << "command channel: refused a peer of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The message may arrive in pieces; it is handled once it is whole, without waiting.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            if (received->size() < kHeaderSize)
                return;
            const quint32 length = qFromBigEndian<quint32>(received->constData());
            if (length > kLargestMessage) {
                socket->abort();
                return;
            }
            if (received->size() < kHeaderSize + qsizetype(length))
                return;
            disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
            const QByteArray payload = received->mid(kHeaderSize, length);
            received->clear();

            // The handler may let events through; the socket or this server may go meanwhile.
            const QPointer<QLocalSocket> guard(socket);
            if (!payload.isEmpty())
                Q_EMIT commandReceived(textOf(payload));
            if (guard.isNull() || guard->state() != QLocalSocket::ConnectedState)
                return;
            guard->write(&kAcknowledgement, 1);
            guard->disconnectFromServer();
        });
    }
}

namespace {

constexpr unsigned long kListenerPollMs = 50;

}  // namespace

bool CommandClient::send(const QString& socketPath, const QString& text, int listenerWaitMs) {
    const QDeadlineTimer deadline(listenerWaitMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(-1))
            break;
        const bool nobodyListens = socket.error() == QLocalSocket::ServerNotFoundError ||
                                   socket.error() == QLocalSocket::ConnectionRefusedError;
        if (!nobodyListens || deadline.hasExpired())
            return false;
        QThread::msleep(kListenerPollMs);
    }

    QByteArray payload = NativePath::toBytes(text);
    if (payload.isEmpty())
        payload = QByteArray(1, '\0');
    QByteArray frame(kHeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    if (socket.write(frame) != frame.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(-1))
            return false;
    }
    // The running copy answers after it has handled the text, which may take as long as listing
    // a large folder tree: wait as long as the connection stays up.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(-1))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAcknowledgement;
}
