#include "gui/DesktopWebSiteOpener.h"

#include <QDesktopServices>

void DesktopWebSiteOpener::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}
