#pragma once

#include <memory>

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>

#include "controls/TrayArea.h"

class PropertyBag;

// One icon in the desktop's notification area, with its tip, turning the user's clicks on it
// into mouse events. The main window carries one, named SysTray.
//
// Clicks reach the program only as the desktop reports them, which is coarser than single mouse
// messages; they map to events so:
//   Trigger (left click, or the tray's activate)      MouseDown(1, 0), MouseUp(1, 0)
//   Context (right click, or the tray's menu request) MouseDown(2, 0), MouseUp(2, 0)
//   DoubleClick (left; only some trays report it)     MouseDblClick(1, 0), MouseUp(1, 0)
//   MiddleClick, Unknown                              nothing
// A double click thus follows the MouseDown and MouseUp of its first click, which the tray
// reports as a Trigger. The middle button raises nothing, as only the left and right buttons
// have events. Trays report no pointer movement, so MouseMove is never raised.
class cSysTray : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool InTray READ InTray WRITE setInTray)
    Q_PROPERTY(QIcon TrayIcon READ TrayIcon WRITE setTrayIcon)
    Q_PROPERTY(QString TrayTip READ TrayTip WRITE setTrayTip)

  public:
    // The tip as shown is cut to this many characters.
    static constexpr int kTipLength = 63;

    // area is the notification area to use; without one the desktop's.
    explicit cSysTray(QObject* parent = nullptr, std::unique_ptr<TrayArea> area = nullptr);
    ~cSysTray() override;

    bool InTray() const { return m_inTray; }
    // True adds the icon (once), false removes it; setting the value it has does nothing.
    void setInTray(bool inTray);
    QIcon TrayIcon() const { return m_icon; }
    // Only an icon counts (a QIcon that is not null); nothing, an empty icon or a bitmap
    // (QPixmap, QImage, QBitmap) is ignored. An icon in the tray changes at once.
    void setTrayIcon(const QVariant& picture);
    QString TrayTip() const { return m_tip; }
    // The whole tip is kept; the tray shows its first 63 characters.
    void setTrayTip(const QString& tip);

    // The tip as the tray shows it: at most 63 characters, never half of one.
    static QString shownTip(const QString& tip);

    // The saved design under "InTray", "TrayIcon" and "TrayTip". The icon and the tip are read
    // before InTray, so that an icon put in the tray on reading carries both.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

  signals:
    void MouseMove(qint32 Id);
    // Button is 1 for the left and 2 for the right mouse button; Id is the icon's, 0.
    void MouseDown(qint16 Button, qint32 Id);
    void MouseUp(qint16 Button, qint32 Id);
    void MouseDblClick(qint16 Button, qint32 Id);
    // A property was set; name is the property's name.
    void PropertyChanged(const QString& name);

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    static QIcon ownPicture();

    std::unique_ptr<TrayArea> m_area;
    const QIcon m_ownPicture;
    bool m_inTray = false;
    bool m_added = false;
    QIcon m_icon;
    QString m_tip;
    qint32 m_id = 0;
};
