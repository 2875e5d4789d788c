#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How a second copy hands its command-line text to the running copy. The running copy listens
// on a local socket that only its own user can reach (peers of another user are refused). A
// message is a 32-bit big-endian byte count followed by that many bytes of text as the system
// gives paths (UTF-8, any byte that is not UTF-8 kept as it is: see NativePath); the empty
// text travels as the single byte 0, and a message of zero bytes carries nothing. The server
// answers one byte after every handler of commandReceived has returned.
class CommandServer : public QObject {
    Q_OBJECT
  public:
    explicit CommandServer(QObject* parent = nullptr);
    ~CommandServer() override;

    // Starts listening at socketPath (an absolute path), replacing a stale socket left there.
    bool listen(const QString& socketPath);
    // Stops listening; messages that arrive later are not handled.
    void close();
    bool isListening() const;

  Q_SIGNALS:
    // A text arrived; emitted only for messages of at least one byte.
    void commandReceived(const QString& text);

  private:
    void acceptConnections();
    QLocalServer* m_server = nullptr;
};

class CommandClient {
  public:
    // Sends text to the copy listening at socketPath and waits until it has been handled.
    // When nobody listens there yet, tries again for up to listenerWaitMs (a copy that has just
    // started listens only once its window is built). False when nobody listened in time or the
    // connection broke before the acknowledgement; a broken connection is never tried again,
    // since the text may have been handled already.
    static bool send(const QString& socketPath, const QString& text, int listenerWaitMs = 0);
};
