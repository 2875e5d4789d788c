#pragma once

#include <QObject>

class KeyedStatusBar;
class WebSiteOpener;

// A click on the status bar's "appname" panel opens the product's web site in the user's
// browser, when the setting holds a web address.
class AppNameLink {
  public:
    AppNameLink(KeyedStatusBar& statusBar, QString programFolder, WebSiteOpener& opener);

  private:
    QObject m_connections;
};
