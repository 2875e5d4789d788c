#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

// The desktop's notification area as cSysTray uses it: one icon with a tip, added, changed and
// removed, and the user's clicks on it. Tests put a recording one in its place.
class TrayArea : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Shows the icon; a null icon or an empty tip means none is given.
    virtual void addIcon(const QIcon& icon, const QString& tip) = 0;
    virtual void modifyIcon(const QIcon& icon) = 0;
    virtual void modifyTip(const QString& tip) = 0;
    virtual void deleteIcon() = 0;

  signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
};

// The real notification area, through QSystemTrayIcon. Without a tray on the desktop the icon
// simply does not appear (Qt shows it if a tray turns up later); nothing fails.
class SystemTrayArea : public TrayArea {
    Q_OBJECT
  public:
    explicit SystemTrayArea(QObject* parent = nullptr);

    void addIcon(const QIcon& icon, const QString& tip) override;
    void modifyIcon(const QIcon& icon) override;
    void modifyTip(const QString& tip) override;
    void deleteIcon() override;

  private:
    void showWhenReady();

    QSystemTrayIcon m_icon;
    bool m_added = false;
};
