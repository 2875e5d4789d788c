#include "session/SystemRestart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include <limits>

#include "platform/PlatformLog.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

LogindRestart::LogindRestart(const QProcessEnvironment& environment)
    // The process's own environment counts too, so that a test handing in an empty environment
    // still cannot reach the real machine.
    : m_inTestWorld(environment.contains("DORVANE_TEST_WORLD") ||
                    qEnvironmentVariableIsSet("DORVANE_TEST_WORLD")) {}

void LogindRestart::restart() {
    if (m_inTestWorld)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(dorvanePlatformLog) << "restart: no system bus";
        return;
    }
    const QDBusReply<QString> allowed =
        bus.call(QDBusMessage::createMethodCall(kService, kPath, kManager, "CanReboot"));
    if (!allowed.isValid()) {
        qCDebug(dorvanePlatformLog) << "restart: CanReboot failed:" << allowed.error().message();
        return;
    }
    if (allowed.value() != "yes" && allowed.value() != "challenge") {
        qCDebug(dorvanePlatformLog) << "restart: CanReboot answered" << allowed.value();
        return;
    }
    QDBusMessage reboot = QDBusMessage::createMethodCall(kService, kPath, kManager, "Reboot");
    reboot << true;
    // The user may have to authenticate first; the answer is not waited for.
    reboot.setInteractiveAuthorizationAllowed(true);
    bus.asyncCall(reboot, std::numeric_limits<int>::max());
}
