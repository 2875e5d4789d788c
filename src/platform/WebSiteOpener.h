#pragma once

#include <QUrl>

// Opens a web address in the user's browser.
class WebSiteOpener {
  public:
    virtual ~WebSiteOpener() = default;
    virtual void open(const QUrl& address) = 0;
};

// The desktop's own choice of browser (QDesktopServices).
class DesktopWebSiteOpener : public WebSiteOpener {
  public:
    void open(const QUrl& address) override;
};
