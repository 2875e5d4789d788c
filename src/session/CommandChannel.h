#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QSocketNotifier;

// How a second copy hands its command-line text to the running copy. The running copy listens
// on a local socket that only its own user can reach (peers of another user are refused). A
// message is a 32-bit big-endian byte count followed by that many bytes of text as the system
// gives paths (UTF-8, any byte that is not UTF-8 kept as it is: see NativePath); the empty
// text travels as the single byte 0, and a message of zero bytes carries nothing. The server
// answers one byte after every handler of commandReceived has returned.
//
// The server outlives its troubles: a connection it cannot accept (no descriptor left, say)
// is tried again a moment later, and a listening socket that broke is made anew. A connection
// that has not brought its whole message within the idle time-out, or announces a message
// longer than kLargestMessage (a command line is a path), is closed unheard.
class CommandServer : public QObject {
    Q_OBJECT
  public:
    // Takes one connection off the listening socket: its descriptor, or -1 with errno set.
    using Accept = std::function<int(int listeningFd)>;

    static constexpr quint32 kLargestMessage = 64u * 1024u;
    static constexpr int kIdleTimeoutMs = 10000;

    explicit CommandServer(QObject* parent = nullptr);
    ~CommandServer() override;

    // Starts listening at socketPath (an absolute path), replacing a stale socket left there.
    bool listen(const QString& socketPath);
    // Stops listening; messages that arrive later are not handled.
    void close();
    bool isListening() const;

    // Seams for tests: another way to accept (one that fails), a shorter idle time-out.
    void setAccept(Accept accept) { m_accept = std::move(accept); }
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }

  signals:
    // A text arrived; emitted only for messages of at least one byte.
    void commandReceived(const QString& text);

  private:
    bool openListeningSocket();
    void closeListeningSocket();
    void acceptConnections();
    void acceptFailed(int error);
    void serve(int fd);

    QString m_path;
    int m_listeningFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    // Parent of the accepted connections, so that closing drops them all.
    QObject* m_connections = nullptr;
    QTimer m_retry;
    Accept m_accept;
    int m_idleTimeoutMs = kIdleTimeoutMs;
};

class CommandClient {
  public:
    enum class Delivery {
        Handled,         // the running copy acknowledged the text
        NobodyListened,  // nobody took the connection within the wait
        Broken,          // the connection broke before the acknowledgement
    };
    // As send, telling why the text was not handled.
    static Delivery deliver(const QString& socketPath, const QString& text, int listenerWaitMs = 0);

    // Sends text to the copy listening at socketPath and waits until it has been handled.
    // When nobody listens there yet, tries again for up to listenerWaitMs (a copy that has just
    // started listens only once its window is built). False when nobody listened in time or the
    // connection broke before the acknowledgement; a broken connection is never tried again,
    // since the text may have been handled already.
    static bool send(const QString& socketPath, const QString& text, int listenerWaitMs = 0);
};
