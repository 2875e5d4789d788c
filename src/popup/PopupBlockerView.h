#pragma once

#include <QString>

// The places of the window that show whether the pop-up blocker is on and how many pop-ups it
// stopped.
class PopupBlockerView {
  public:
    virtual ~PopupBlockerView() = default;
    virtual void setPopupButtonCaption(const QString& caption) = 0;  // cmdChangePopupStatus
    virtual void setPopupStatusPanel(const QString& text) = 0;       // status-bar panel "popup"
    virtual void setPopupStatusLabel(const QString& caption) = 0;    // lblPopupBlockerStatus
    virtual void setPopupCountPanel(const QString& text) = 0;  // status-bar panel "popupcount"
};
