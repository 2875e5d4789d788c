#include "controls/TrayArea.h"

#include "platform/PlatformLog.h"

SystemTrayArea::SystemTrayArea(QObject* parent) : TrayArea(parent) {
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayArea::activated);
}

void SystemTrayArea::addIcon(const QIcon& icon, const QString& tip) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCDebug(dorvanePlatformLog) << "no system tray on this desktop; the icon stays hidden";
    }
    if (!icon.isNull()) {
        m_icon.setIcon(icon);
    }
    m_icon.setToolTip(tip);
    m_added = true;
    showWhenReady();
}

void SystemTrayArea::modifyIcon(const QIcon& icon) {
    m_icon.setIcon(icon);
    showWhenReady();
}

void SystemTrayArea::modifyTip(const QString& tip) {
    m_icon.setToolTip(tip);
}

void SystemTrayArea::deleteIcon() {
    m_added = false;
    m_icon.hide();
}

// An icon without a picture cannot be shown; it appears once it has one.
void SystemTrayArea::showWhenReady() {
    if (m_added && !m_icon.icon().isNull() && !m_icon.isVisible()) {
        m_icon.show();
    }
}
