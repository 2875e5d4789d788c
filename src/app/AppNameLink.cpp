#include "app/AppNameLink.h"

#include <QLabel>

#include "binding/AppServices.h"
#include "desktop/WebSiteOpener.h"
#include "platform/Dialogs.h"
#include "settings/ProductWebSite.h"
#include "views/KeyedStatusBar.h"
#include "window/AboutDorvane.h"

AppNameLink::AppNameLink(KeyedStatusBar& statusBar, AppServices& services) {
    if (QWidget* panel = statusBar.panel(QStringLiteral("appname")))
        panel->setCursor(Qt::PointingHandCursor);
    QObject::connect(
        &statusBar, &KeyedStatusBar::panelClicked, &m_connections, [&services](const QString& key) {
            if (key != QLatin1String("appname"))
                return;
            const QUrl link = ProductWebSite(services.paths.programFolder()).link();
            if (link.isValid())
                services.webSite.open(link);
            else
                services.dialogs.information(AboutDorvane::text(services.paths),
                                             AboutDorvane::title(), DialogIcon::Information);
        });
}
