#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>

class QSocketNotifier;

// One end of Chromium's remote-debugging pipe: messages are JSON texts, each followed by a zero
// byte. Both descriptors are non-blocking; whatever the browser writes is read as soon as it
// arrives, so its side never fills up, and what we send waits in memory until the pipe takes it.
class DevToolsPipe : public QObject {
    Q_OBJECT
  public:
    // Takes over both descriptors and closes them when done.
    DevToolsPipe(int readDescriptor, int writeDescriptor, QObject* parent = nullptr);
    ~DevToolsPipe() override;

    void send(const QByteArray& message);
    bool isOpen() const { return m_readFd >= 0; }
    void close();
    // Blocks until the other side closes the pipe, sending what waits and dropping what
    // arrives; whether it closed before the deadline (the pipe is closed then).
    bool waitUntilClosed(QDeadlineTimer deadline);

  signals:
    void messageReceived(const QByteArray& message);
    // The browser closed its end or the pipe failed; nothing more arrives.
    void disconnected();

  private:
    void readAvailable();
    void writePending();
    void fail();

    int m_readFd;
    int m_writeFd;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_incoming;
    QByteArray m_outgoing;
};
