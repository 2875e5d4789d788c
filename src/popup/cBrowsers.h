#pragma once

#include <QList>

#include "browser/BrowserPage.h"

// The open browser windows in the order of the last rebuild of the tracker, read-only for all
// but the tracker.
class cBrowsers {
  public:
    using const_iterator = QList<BrowserPageRef>::const_iterator;

    const_iterator begin() const { return m_colItems.cbegin(); }  // NewEnum
    const_iterator end() const { return m_colItems.cend(); }
    // The window at a position counted from 1; none outside 1 to Count.
    BrowserPageRef item(int index) const;
    qint16 Count() const;

    void Add(BrowserPageRef browser) { m_colItems << std::move(browser); }
    void Clear() { m_colItems.clear(); }

  private:
    QList<BrowserPageRef> m_colItems;
};
