#pragma once

#include <QString>

class IEEvents;
class PopupBlockerView;

// The pop-up blocker's on/off state, the browser tracking that goes with it, and what the
// window shows of it.
class PopupBlocker {
  public:
    static inline const QString kActivateCaption = QStringLiteral("&Activate Popup Blocker");
    static inline const QString kDisableCaption = QStringLiteral("&Disable Popup Blocker");

    PopupBlocker(PopupBlockerView& view, IEEvents& ie);

    void StartPopupBlocker();
    void StopPopupBlocker();
    bool isOn() const { return m_on; }
    // The on/off button, whose caption tells what a click does.
    void changePopupStatus(const QString& buttonCaption);

  private:
    PopupBlockerView& m_view;
    IEEvents& m_ie;
    bool m_on = false;
};
