#pragma once

#include <QObject>
#include <functional>

#include "cleaning/CleanPreviewText.h"
#include "views/WindowPanel.h"

class CheckListView;
class CleanRun;
class QWidget;
class WidgetStatusReport;
struct AppServices;

// Binds lblPreview on the clean-status panel: the status box lists, deleting nothing, what
// "Clean My Computer" would do now. The categories are the run's own (those ticked, then the
// pattern sweep), each listed through the previews the command line uses, with the cookies
// kept as the window's clean keeps them. Listing walks the drives and reads the browsers'
// stores; the window's events go through meanwhile, and the box says which category is being
// listed.
//
// Nothing is taken or destroyed, so the busy lock stays free. A click while long work runs
// (this preview, a clean run, "Delete Now", a search) does nothing: the preview would run
// inside that work and hold it up. Closing the program stops it at its next file or entry.
// When other work shows its status meanwhile (a clean run started from the tray, say), the
// preview stops without its listing: what it listed may have changed, and the box is that
// work's now.
class CleanPreviewPanel {
  public:
    CleanPreviewPanel(QWidget& window, AppServices& services, CleanRun& run,
                      const CheckListView& keepCookies, CleanPreviewText::BoxCaption caption,
                      WidgetStatusReport& status, std::function<void(WindowPanel)> showPanel);

    void Preview();

  private:
    // True while the box still shows the last text the preview gave it, and no close came.
    bool mayGoOn(quint64 shownByPreview) const;

    AppServices& m_services;
    CleanRun& m_run;
    const CheckListView& m_keepCookies;
    CleanPreviewText m_text;
    WidgetStatusReport& m_status;
    std::function<void(WindowPanel)> m_showPanel;
    // Context of the connection to the button: it ends with this panel.
    QObject m_connections;
};
