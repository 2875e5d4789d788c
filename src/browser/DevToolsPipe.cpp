#include "browser/DevToolsPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// A write to a browser that has gone would otherwise end the whole program with SIGPIPE; the
// failed write is reported as EPIPE instead and handled as the end of the pipe.
void ignoreBrokenPipes() {
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGPIPE, &action, nullptr) == 0;
    }();
    Q_UNUSED(ignored);
}

void makeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

DevToolsPipe::DevToolsPipe(int readDescriptor, int writeDescriptor, QObject* parent)
    : QObject(parent), m_readFd(readDescriptor), m_writeFd(writeDescriptor) {
    ignoreBrokenPipes();
    makeNonBlocking(m_readFd);
    makeNonBlocking(m_writeFd);
    m_readNotifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(m_writeFd, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &DevToolsPipe::readAvailable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &DevToolsPipe::writePending);
}

DevToolsPipe::~DevToolsPipe() {
    close();
}

void DevToolsPipe::close() {
    delete m_readNotifier;
    delete m_writeNotifier;
    m_readNotifier = m_writeNotifier = nullptr;
    if (m_readFd >= 0)
        ::close(m_readFd);
    if (m_writeFd >= 0)
        ::close(m_writeFd);
    m_readFd = m_writeFd = -1;
    m_outgoing.clear();
}

void DevToolsPipe::send(const QByteArray& message) {
    if (m_writeFd < 0)
        return;
    m_outgoing.append(message);
    m_outgoing.append('\0');
    writePending();
}

void DevToolsPipe::writePending() {
    while (m_writeFd >= 0 && !m_outgoing.isEmpty()) {
        const ssize_t written = ::write(m_writeFd, m_outgoing.constData(), m_outgoing.size());
        if (written > 0) {
            m_outgoing.remove(0, written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            // Reported from the event loop: the sender may be in the middle of its own work.
            m_outgoing.clear();
            if (m_writeNotifier)
                m_writeNotifier->setEnabled(false);
            QMetaObject::invokeMethod(this, &DevToolsPipe::fail, Qt::QueuedConnection);
            return;
        }
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_outgoing.isEmpty());
}

void DevToolsPipe::readAvailable() {
    char chunk[65536];
    bool ended = false;
    for (;;) {
        const ssize_t got = ::read(m_readFd, chunk, sizeof chunk);
        if (got > 0) {
            m_incoming.append(chunk, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // A handler may close or delete the pipe; stop delivering when it does.
    QPointer<DevToolsPipe> alive(this);
    qsizetype start = 0;
    for (qsizetype end = m_incoming.indexOf('\0'); end >= 0;
         end = m_incoming.indexOf('\0', start)) {
        const QByteArray message = m_incoming.mid(start, end - start);
        start = end + 1;
        emit messageReceived(message);
        if (!alive || m_readFd < 0)
            return;
    }
    m_incoming.remove(0, start);
    if (ended)
        fail();
}

bool DevToolsPipe::waitUntilClosed(QDeadlineTimer deadline) {
    while (m_readFd >= 0) {
        pollfd fds[2] = {{m_readFd, POLLIN, 0},
                         {m_writeFd, short(m_outgoing.isEmpty() ? 0 : POLLOUT), 0}};
        const int ready = poll(fds, 2, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        if (fds[1].revents & POLLOUT)
            writePending();
        if (fds[0].revents == 0)
            continue;
        char chunk[65536];
        ssize_t got;
        while ((got = ::read(m_readFd, chunk, sizeof chunk)) > 0) {
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            close();
    }
    return true;
}

void DevToolsPipe::fail() {
    if (m_readFd < 0)
        return;
    close();
    emit disconnected();
}
