#pragma once

#include <QObject>

#include "browser/BrowserPage.h"

class IBrowser;

// One tracked browser window: every event of its page goes to InterFace, after SetBrowserInst
// has named the page, with the event's own arguments.
class cBrowser : public QObject {
    Q_OBJECT
  public:
    IBrowser* InterFace() const { return m_interFace; }
    void setInterFace(IBrowser* receiver) { m_interFace = receiver; }
    const BrowserPageRef& Browser() const { return m_browser; }
    // Subscribes to the page's events (and from the previous page's no longer).
    void setBrowser(BrowserPageRef page);

  private:
    IBrowser* m_interFace = nullptr;
    BrowserPageRef m_browser;
};
