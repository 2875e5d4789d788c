#include "platform/DdeExecuteService.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include "platform/Dialogs.h"
#include "platform/PlatformLog.h"

const QString DdeExecuteService::kServiceName = QStringLiteral("io.dorvane.Dorvane");
const QString DdeExecuteService::kObjectPath = QStringLiteral("/SrcFrm");

DdeExecuteService::DdeExecuteService(Dialogs& dialogs, QDBusConnection connection)
    : m_dialogs(dialogs), m_connection(std::move(connection)) {
    if (!m_connection.isConnected()) {
        qCDebug(dorvanePlatformLog) << "execute service: no session bus";
        return;
    }
    if (!m_connection.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        qCDebug(dorvanePlatformLog) << "execute service: object path taken";
        return;
    }
    if (!m_connection.registerService(kServiceName)) {
        qCDebug(dorvanePlatformLog)
            << "execute service: name taken:" << m_connection.lastError().message();
        m_connection.unregisterObject(kObjectPath);
        return;
    }
    m_registered = true;
}

DdeExecuteService::~DdeExecuteService() {
    if (!m_registered)
        return;
    m_connection.unregisterService(kServiceName);
    m_connection.unregisterObject(kObjectPath);
}

void DdeExecuteService::Execute(const QString& command) {
    QTimer::singleShot(0, this, [this, command] { showCommand(command); });
}

void DdeExecuteService::showCommand(const QString& command) {
    m_dialogs.information(QStringLiteral("Got DDE CMD:") + command, QStringLiteral("Dorvane"),
                          DialogIcon::Information);
}
