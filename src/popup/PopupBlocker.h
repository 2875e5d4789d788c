#pragma once

#include <QString>

class PopupBlockerView;

// The pop-up blocker's on/off state and what the window shows of it.
class PopupBlocker {
  public:
    static inline const QString kActivateCaption = QStringLiteral("&Activate Popup Blocker");
    static inline const QString kDisableCaption = QStringLiteral("&Disable Popup Blocker");

    explicit PopupBlocker(PopupBlockerView& view);

    void StartPopupBlocker();
    void StopPopupBlocker();
    bool isOn() const { return m_on; }

  private:
    PopupBlockerView& m_view;
    bool m_on = false;
};
