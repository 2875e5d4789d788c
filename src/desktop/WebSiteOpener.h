#pragma once

#include <QUrl>

// Opens a web address in the user's browser.
class WebSiteOpener {
  public:
    virtual ~WebSiteOpener() = default;
    virtual void open(const QUrl& address) = 0;
};
