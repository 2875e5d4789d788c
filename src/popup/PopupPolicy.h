#pragma once

#include <QMetaObject>
#include <QtGlobal>

#include "browser/BrowserPage.h"
#include "popup/UrlPatterns.h"
#include "settings/Options.h"

class PopupBlocker;
class PopupBlockerView;

// Decides whether a new browser window may open, from the blocking level, the white and black
// lists and the Ctrl rule of the settings, and counts the windows it stopped. The lists are
// compiled once whenever they change, not at every pop-up.
class PopupPolicy {
  public:
    PopupPolicy(const PopupBlocker& blocker, const Options& options, PopupBlockerView& view);
    ~PopupPolicy();
    PopupPolicy(const PopupPolicy&) = delete;
    PopupPolicy& operator=(const PopupPolicy&) = delete;

    // The handler of the tracker's NewWindow: Browser is the window opening the new one.
    void NewWindow(BrowserPageRef& Browser, BrowserPageRef& ppDisp, bool& Cancel);
    // One tick of the Ctrl sampling.
    void sampleCtrl(bool down) { m_blnCtrlDown = down; }
    bool isCtrlDown() const { return m_blnCtrlDown; }
    qint16 popupCount() const { return m_iPopupCount; }

  private:
    void compileList(Options::UrlList which);
    bool BlockIfPopup(const BrowserPageRef& Browser);
    void countBlocked();
    void PopupsBlocked();

    const PopupBlocker& m_blocker;
    const Options& m_options;
    PopupBlockerView& m_view;
    UrlPatterns::CompiledList m_whiteList;
    UrlPatterns::CompiledList m_blackList;
    QMetaObject::Connection m_listChanges;
    bool m_blnCtrlDown = false;
    qint16 m_iPopupCount = 0;
};
