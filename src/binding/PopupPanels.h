#pragma once

#include <QObject>

#include "popup/UrlLists.h"
#include "views/WidgetUrlListsView.h"

class BrowserService;
class Dialogs;
class IEEvents;
class Options;
class PopupBlocker;
class PopupPolicy;
class QWidget;

// Binds the pop-up blocker to the window: the on/off button and the Ctrl sampling of the
// "Configure Popup" panel, the white and black list panels, the open-windows panel, and the
// start of the protected browser.
class PopupPanels {
  public:
    PopupPanels(QWidget& window, Options& options, PopupBlocker& blocker, PopupPolicy& policy,
                IEEvents& ie, BrowserService& browser, Dialogs& dialogs);

    // Lists the open browser windows on the open-windows panel.
    void FillOpenBrowsers();
    // Starts the protected browser, or says why it cannot.
    void openProtectedBrowser();

  private:
    WidgetUrlListsView m_view;
    UrlLists m_lists;
    IEEvents& m_ie;
    BrowserService& m_browser;
    Dialogs& m_dialogs;
    QObject m_connections;
};
