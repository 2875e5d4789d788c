#pragma once

#include <QObject>
#include <functional>

#include "cleaning/UrlCacheCleaner.h"
#include "views/ListWidgetLines.h"
#include "views/WindowPanel.h"

class CleanRun;
class QWidget;
class StatusReport;
class UrlCache;
class WorkStop;

// Binds the browsers' cache and cookies to the window: the hidden scratch list List1 of the
// browser panel, the keep-cookies list lstKeepCookies and the labels lblKeepCookies,
// lblKeepCookiesSelectAll and lblKeepCookiesKeep.
class KeepCookiesPanel {
  public:
    KeepCookiesPanel(QWidget& window, UrlCache& cache, StatusReport& status,
                     std::function<void(WindowPanel)> showPanel, WorkStop& stop);

    // The cache and cookies categories of the clean run.
    void plugInto(CleanRun& cleanRun);
    // Rebuilds the keep-cookies list from the cookies the stores hold now, every line unticked.
    void refill();
    // Fills the keep-cookies list when it holds no line yet.
    void fillIfEmpty();

    UrlCacheCleaner& cleaner() { return m_cleaner; }
    // The keep-cookies list, whose unticked lines the cookies category deletes.
    const CheckListView& keepCookies() const { return m_keepCookies; }

  private:
    ListWidgetLines m_scratch;
    ListWidgetLines m_keepCookies;
    std::function<void(WindowPanel)> m_showPanel;
    UrlCacheCleaner m_cleaner;
    // Context of the connections to the window's controls: they end with this panel.
    QObject m_connections;
};
