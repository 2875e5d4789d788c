#pragma once

#include <QtGlobal>

#include "platform/BrowserPage.h"

class PopupBlocker;
class SettingsForm;

// Decides whether a new browser window may open, from the blocking level, the white and black
// lists and the Ctrl key, and counts the windows it stopped.
class PopupPolicy {
  public:
    PopupPolicy(const PopupBlocker& blocker, SettingsForm& form);

    // The handler of the tracker's NewWindow: Browser is the window opening the new one.
    void NewWindow(BrowserPageRef& Browser, BrowserPageRef& ppDisp, bool& Cancel);
    // One tick of the Ctrl sampling.
    void sampleCtrl(bool down) { m_blnCtrlDown = down; }
    bool isCtrlDown() const { return m_blnCtrlDown; }
    qint16 popupCount() const { return m_iPopupCount; }

  private:
    bool BlockIfPopup(const BrowserPageRef& Browser);
    void countBlocked();
    void PopupsBlocked();

    const PopupBlocker& m_blocker;
    SettingsForm& m_form;
    bool m_blnCtrlDown = false;
    qint16 m_iPopupCount = 0;
};
