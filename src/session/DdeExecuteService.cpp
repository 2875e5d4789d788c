#include "session/DdeExecuteService.h"

#include <QDBusConnectionInterface>
#include <QTimer>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/PlatformLog.h"
#include "platform/ProgramTitle.h"

const QString DdeExecuteService::kServiceName = applicationId();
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
    m_waiting = command;
    // While a box is open, its loop shows the waiting text once the box is closed.
    if (m_showing || m_showScheduled)
        return;
    m_showScheduled = true;
    QTimer::singleShot(0, this, &DdeExecuteService::showWaitingCommands);
}

void DdeExecuteService::showWaitingCommands() {
    m_showScheduled = false;
    if (m_showing)
        return;
    m_showing = true;
    // The box lets events through: calls that arrive meanwhile only replace the waiting text.
    while (m_waiting) {
        const QString command = *std::exchange(m_waiting, std::nullopt);
        m_dialogs.information(QStringLiteral("Got DDE CMD:") + command, programTitle(),
                              DialogIcon::Information);
    }
    m_showing = false;
}
