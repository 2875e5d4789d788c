#include "desktop/ClipboardWithHistories.h"

#include "desktop/ClipboardManagers.h"
#include "platform/PlatformLog.h"

ClipboardWithHistories::ClipboardWithHistories(Clipboard& system, ClipboardManagers& managers)
    : m_system(system), m_managers(managers) {}

bool ClipboardWithHistories::clear(QString* whyNot) {
    const bool cleared = m_system.clear(whyNot);
    m_lastError.clear();
    if (!m_managers.clear(&m_lastError))
        qCWarning(dorvanePlatformLog).noquote() << "clipboard histories:" << m_lastError;
    return cleared;
}
