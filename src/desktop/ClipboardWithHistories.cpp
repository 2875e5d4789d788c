#include "desktop/ClipboardWithHistories.h"

#include "desktop/ClipboardManagers.h"
#include "platform/PlatformLog.h"

ClipboardWithHistories::ClipboardWithHistories(Clipboard& system, ClipboardManagers& managers)
    : m_system(system), m_managers(managers) {}

void ClipboardWithHistories::clear() {
    m_system.clear();
    m_lastError.clear();
    if (!m_managers.clear(&m_lastError))
        qCWarning(dorvanePlatformLog).noquote() << "clipboard histories:" << m_lastError;
}
