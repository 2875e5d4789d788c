#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <functional>

class DevToolsPipe;

// Commands and events of the DevTools protocol over a pipe. A command's answer comes back to its
// callback; an error answer carries the protocol's error object and an empty result. Nothing
// waits: every answer and event arrives through the event loop.
class DevToolsClient : public QObject {
    Q_OBJECT
  public:
    using Reply = std::function<void(const QJsonObject& result, const QJsonObject& error)>;

    explicit DevToolsClient(DevToolsPipe* pipe, QObject* parent = nullptr);
    ~DevToolsClient() override;

    // Sends one command to the browser target, or to the page of sessionId; its id.
    int call(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {},
             Reply reply = {});
    bool isConnected() const;
    // Waits for the browser to close the pipe, reading and dropping whatever it still sends;
    // whether it did before the deadline. Used while the browser shuts down.
    bool waitUntilDisconnected(QDeadlineTimer deadline);

  signals:
    void eventReceived(const QString& method, const QJsonObject& params, const QString& sessionId);
    void disconnected();

  private:
    void dispatch(const QByteArray& message);

    DevToolsPipe* m_pipe;
    int m_nextId = 1;
    QHash<int, Reply> m_pending;
};
