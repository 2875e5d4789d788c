#pragma once

#include <QObject>

struct AppServices;
class KeyedStatusBar;

// A click on the status bar's "appname" panel opens the product's web site in the user's
// browser when the setting holds a web address, and the About box otherwise.
class AppNameLink {
  public:
    AppNameLink(KeyedStatusBar& statusBar, AppServices& services);

  private:
    QObject m_connections;
};
