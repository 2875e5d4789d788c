#include "controls/cSysTray.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

#include "controls/PropertyBag.h"

namespace {

const QString kDefaultTip = QStringLiteral("Telnet Server");

constexpr qint16 kLeftButton = 1;
constexpr qint16 kRightButton = 2;

bool isIcon(const QVariant& picture) {
    return picture.metaType().id() == QMetaType::QIcon && !picture.value<QIcon>().isNull();
}

}  // namespace

cSysTray::cSysTray(QObject* parent, std::unique_ptr<TrayArea> area)
    : QObject(parent),
      m_area(area ? std::move(area) : std::make_unique<SystemTrayArea>()),
      m_ownPicture(ownPicture()),
      m_icon(m_ownPicture),
      m_tip(kDefaultTip) {
    connect(m_area.get(), &TrayArea::activated, this, &cSysTray::activated);
}

cSysTray::~cSysTray() {
    if (m_inTray) {
        setInTray(false);
    }
}

// The program's own icon; the style's computer icon while the program has none.
QIcon cSysTray::ownPicture() {
    const QIcon windowIcon = QApplication::windowIcon();
    if (!windowIcon.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return windowIcon;
    }
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

void cSysTray::setInTray(bool inTray) {
    if (inTray == m_inTray) {
        return;
    }
    if (inTray) {
        m_area->addIcon(m_icon, shownTip(m_tip));
        m_added = true;
    } else if (m_added) {
        m_area->deleteIcon();
        m_added = false;
    }
    m_inTray = inTray;
    emit PropertyChanged(QStringLiteral("InTray"));
}

void cSysTray::setTrayIcon(const QVariant& picture) {
    if (!isIcon(picture)) {
        return;
    }
    m_icon = picture.value<QIcon>();
    if (m_added) {
        m_area->modifyIcon(m_icon);
    }
    emit PropertyChanged(QStringLiteral("TrayIcon"));
}

void cSysTray::setTrayTip(const QString& tip) {
    m_tip = tip;
    if (m_added) {
        m_area->modifyTip(shownTip(m_tip));
    }
    emit PropertyChanged(QStringLiteral("TrayTip"));
}

QString cSysTray::shownTip(const QString& tip) {
    qsizetype units = 0;
    for (int characters = 0; characters < kTipLength && units < tip.size(); ++characters) {
        const bool pair = tip[units].isHighSurrogate() && units + 1 < tip.size() &&
                          tip[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return tip.left(units);
}

void cSysTray::activated(QSystemTrayIcon::ActivationReason reason) {
    // A handler may end the tray (the closing sequence does); then nothing more is raised.
    const QPointer<cSysTray> self(this);
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            emit MouseDown(kLeftButton, m_id);
            if (self) {
                emit MouseUp(kLeftButton, m_id);
            }
            break;
        case QSystemTrayIcon::Context:
            emit MouseDown(kRightButton, m_id);
            if (self) {
                emit MouseUp(kRightButton, m_id);
            }
            break;
        case QSystemTrayIcon::DoubleClick:
            emit MouseDblClick(kLeftButton, m_id);
            if (self) {
                emit MouseUp(kLeftButton, m_id);
            }
            break;
        case QSystemTrayIcon::MiddleClick:
        case QSystemTrayIcon::Unknown:
            break;
    }
}

void cSysTray::ReadProperties(const PropertyBag& bag) {
    setTrayIcon(bag.ReadProperty("TrayIcon", m_ownPicture));
    setTrayTip(bag.ReadProperty("TrayTip", kDefaultTip).toString());
    setInTray(bag.ReadProperty("InTray", false).toBool());
}

void cSysTray::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("InTray", m_inTray, false);
    bag.WriteProperty("TrayIcon", m_icon, m_ownPicture);
    bag.WriteProperty("TrayTip", m_tip, kDefaultTip);
}
