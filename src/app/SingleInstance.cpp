#include "app/SingleInstance.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInstance, "dorvane.instance", QtWarningMsg)

SingleInstance::SingleInstance(const QString& runtimeFolder, QObject* parent)
    : QObject(parent), m_runtimeFolder(runtimeFolder) {
    connect(&m_server, &CommandServer::commandReceived, this, [this](const QString& text) {
        qCDebug(lcInstance) << "command line received:" << text;
        emit commandLineReceived(text);
    });
}

QString SingleInstance::lockPath() const {
    return m_runtimeFolder + QStringLiteral("/dorvane.lock");
}

QString SingleInstance::socketPath() const {
    return m_runtimeFolder + QStringLiteral("/dorvane.socket");
}

bool SingleInstance::IsFirstInstance() {
    QDir().mkpath(m_runtimeFolder);
    return m_lock.acquire(lockPath());
}

bool SingleInstance::SendCommandLine(const QString& text, int listenerWaitMs) const {
    return deliverCommandLine(text, listenerWaitMs) == CommandClient::Delivery::Handled;
}

CommandClient::Delivery SingleInstance::deliverCommandLine(const QString& text,
                                                           int listenerWaitMs) const {
    const CommandClient::Delivery delivery =
        CommandClient::deliver(socketPath(), text, listenerWaitMs);
    qCDebug(lcInstance) << "command line handed over:"
                        << (delivery == CommandClient::Delivery::Handled);
    return delivery;
}

bool SingleInstance::startListening() {
    return m_server.listen(socketPath());
}

void SingleInstance::stopListening() {
    m_server.close();
}

void SingleInstance::ReleaseInstanceMutex() {
    m_lock.release();
}
