#include "browser/DevToolsClient.h"

#include <QJsonDocument>

#include "browser/DevToolsPipe.h"

DevToolsClient::DevToolsClient(DevToolsPipe* pipe, QObject* parent)
    : QObject(parent), m_pipe(pipe) {
    m_pipe->setParent(this);
    connect(m_pipe, &DevToolsPipe::messageReceived, this, &DevToolsClient::dispatch);
    connect(m_pipe, &DevToolsPipe::disconnected, this, [this] {
        m_pending.clear();
        emit disconnected();
    });
}

DevToolsClient::~DevToolsClient() = default;

bool DevToolsClient::isConnected() const {
    return m_pipe->isOpen();
}

bool DevToolsClient::waitUntilDisconnected(QDeadlineTimer deadline) {
    m_pending.clear();
    return m_pipe->waitUntilClosed(deadline);
}

int DevToolsClient::call(const QString& method, const QJsonObject& params, const QString& sessionId,
                         Reply reply) {
    const int id = m_nextId++;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        message.insert(QStringLiteral("params"), params);
    if (!sessionId.isEmpty())
        message.insert(QStringLiteral("sessionId"), sessionId);
    if (reply)
        m_pending.insert(id, std::move(reply));
    m_pipe->send(QJsonDocument(message).toJson(QJsonDocument::Compact));
    return id;
}

void DevToolsClient::dispatch(const QByteArray& message) {
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    if (object.isEmpty())
        return;
    const QString sessionId = object.value(QStringLiteral("sessionId")).toString();
    if (object.contains(QStringLiteral("id"))) {
        const Reply reply = m_pending.take(object.value(QStringLiteral("id")).toInt());
        if (reply)
            reply(object.value(QStringLiteral("result")).toObject(),
                  object.value(QStringLiteral("error")).toObject());
        return;
    }
    const QString method = object.value(QStringLiteral("method")).toString();
    if (!method.isEmpty())
        emit eventReceived(method, object.value(QStringLiteral("params")).toObject(), sessionId);
}
