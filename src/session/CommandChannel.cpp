#include "session/CommandChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>

#include "fs/NativePath.h"
#include "platform/PlatformLog.h"

namespace {

constexpr qsizetype kHeaderSize = 4;
constexpr char kAcknowledgement = 0x06;
// After a failed accept: long enough for descriptors to come free, short enough that a second
// copy waiting on the other end hardly notices.
constexpr int kRetryMs = 200;
constexpr int kBacklog = 16;

bool peerIsOurUser(int fd) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QString textOf(const QByteArray& payload) {
    if (payload.size() == 1 && payload.at(0) == '\0')
        return QString();
    return NativePath::toText(payload);
}

int acceptConnection(int listeningFd) {
    return ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

// Errors of a connection that went away while it waited, not of the listening socket.
bool isConnectionGone(int error) {
    return error == ECONNABORTED || error == EPROTO || error == EPERM || error == ENETDOWN ||
           error == ENOPROTOOPT || error == EHOSTDOWN || error == ENONET || error == EHOSTUNREACH ||
           error == EOPNOTSUPP || error == ENETUNREACH;
}

// Short of a resource the system may give back soon; the connection waits in the backlog.
bool isShortage(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

CommandServer::CommandServer(QObject* parent) : QObject(parent), m_accept(acceptConnection) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_listeningFd < 0 && !openListeningSocket()) {
            m_retry.start();
            return;
        }
        m_notifier->setEnabled(true);
        // What came in meanwhile is taken now; the notifier tells only of news.
        acceptConnections();
    });
}

CommandServer::~CommandServer() {
    close();
}

bool CommandServer::listen(const QString& socketPath) {
    close();
    m_path = socketPath;
    m_connections = new QObject(this);
    if (openListeningSocket())
        return true;
    close();
    return false;
}

bool CommandServer::openListeningSocket() {
    const QByteArray path = QFile::encodeName(m_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        qCDebug(dorvanePlatformLog) << "command channel: socket path too long";
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Only the copy that holds the instance lock listens: what lies at the path is a socket
    // left by a copy that ended without removing it, or nothing of ours.
    ::unlink(path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kBacklog) != 0) {
        qCDebug(dorvanePlatformLog) << "command channel: cannot listen:" << strerror(errno);
        ::close(fd);
        return false;
    }
    m_listeningFd = fd;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CommandServer::acceptConnections);
    return true;
}

void CommandServer::closeListeningSocket() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_listeningFd >= 0) {
        ::close(m_listeningFd);
        m_listeningFd = -1;
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

void CommandServer::close() {
    m_retry.stop();
    closeListeningSocket();
    m_path.clear();
    if (m_connections == nullptr)
        return;
    // Connections already accepted are dropped too, so that nothing is handled after this. The
    // objects go later: this may run inside the handler of one of them.
    const QList<QLocalSocket*> connections = m_connections->findChildren<QLocalSocket*>();
    for (QLocalSocket* socket : connections) {
        socket->disconnect();
        socket->abort();
    }
    m_connections->deleteLater();
    m_connections = nullptr;
}

bool CommandServer::isListening() const {
    return m_listeningFd >= 0 || m_retry.isActive();
}

void CommandServer::acceptConnections() {
    while (m_listeningFd >= 0) {
        const int fd = m_accept(m_listeningFd);
        if (fd >= 0) {
            serve(fd);
            continue;
        }
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        if (error == EINTR || isConnectionGone(error))
            continue;
        acceptFailed(error);
        return;
    }
}

void CommandServer::acceptFailed(int error) {
    qCDebug(dorvanePlatformLog) << "command channel: accept failed:" << strerror(error);
    if (isShortage(error)) {
        // The notifier would fire again at once for the waiting connection.
        m_notifier->setEnabled(false);
    } else {
        // The listening socket itself is broken: it is made anew.
        closeListeningSocket();
    }
    m_retry.start();
}

void CommandServer::serve(int fd) {
    if (!peerIsOurUser(fd)) {
        qCDebug(dorvanePlatformLog) << "command channel: refused a peer of another user";
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(m_connections);
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        delete socket;
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that does not bring its message in time is dropped.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] {
        qCDebug(dorvanePlatformLog) << "command channel: dropped an idle connection";
        socket->abort();
    });
    idle->start(m_idleTimeoutMs);

    // The message may arrive in pieces; it is handled once it is whole, without waiting.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received, idle] {
        received->append(socket->readAll());
        if (received->size() < kHeaderSize)
            return;
        const quint32 length = qFromBigEndian<quint32>(received->constData());
        if (length > kLargestMessage) {
            qCDebug(dorvanePlatformLog)
                << "command channel: refused a message of" << length << "bytes";
            socket->abort();
            return;
        }
        if (received->size() < kHeaderSize + qsizetype(length))
            return;
        idle->stop();
        disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
        const QByteArray payload = received->mid(kHeaderSize, length);
        received->clear();

        // The handler may let events through; the socket or this server may go meanwhile.
        const QPointer<QLocalSocket> guard(socket);
        if (!payload.isEmpty())
            emit commandReceived(textOf(payload));
        if (guard.isNull() || guard->state() != QLocalSocket::ConnectedState)
            return;
        guard->write(&kAcknowledgement, 1);
        guard->disconnectFromServer();
    });
}

namespace {

constexpr unsigned long kListenerPollMs = 50;

}  // namespace

bool CommandClient::send(const QString& socketPath, const QString& text, int listenerWaitMs) {
    return deliver(socketPath, text, listenerWaitMs) == Delivery::Handled;
}

CommandClient::Delivery CommandClient::deliver(const QString& socketPath, const QString& text,
                                               int listenerWaitMs) {
    const QDeadlineTimer deadline(listenerWaitMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(-1))
            break;
        const bool nobodyListens = socket.error() == QLocalSocket::ServerNotFoundError ||
                                   socket.error() == QLocalSocket::ConnectionRefusedError;
        if (!nobodyListens)
            return Delivery::Broken;
        if (deadline.hasExpired())
            return Delivery::NobodyListened;
        QThread::msleep(kListenerPollMs);
    }

    QByteArray payload = NativePath::toBytes(text);
    if (payload.isEmpty())
        payload = QByteArray(1, '\0');
    QByteArray frame(kHeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    if (socket.write(frame) != frame.size())
        return Delivery::Broken;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(-1))
            return Delivery::Broken;
    }
    // The running copy answers after it has handled the text, which may take as long as listing
    // a large folder tree: wait as long as the connection stays up.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(-1))
            return Delivery::Broken;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAcknowledgement ? Delivery::Handled
                                                                      : Delivery::Broken;
}
