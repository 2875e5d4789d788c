#pragma once

#include "desktop/WebSiteOpener.h"

// The desktop's own choice of browser (QDesktopServices).
class DesktopWebSiteOpener : public WebSiteOpener {
  public:
    void open(const QUrl& address) override;
};
