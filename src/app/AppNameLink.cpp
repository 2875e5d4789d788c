#include "app/AppNameLink.h"

#include <QLabel>

#include "app/KeyedStatusBar.h"
#include "platform/WebSiteOpener.h"
#include "settings/ProductWebSite.h"

AppNameLink::AppNameLink(KeyedStatusBar& statusBar, QString programFolder, WebSiteOpener& opener) {
    if (QWidget* panel = statusBar.panel(QStringLiteral("appname")))
        panel->setCursor(Qt::PointingHandCursor);
    QObject::connect(&statusBar, &KeyedStatusBar::panelClicked, &m_connections,
                     [folder = std::move(programFolder), &opener](const QString& key) {
                         if (key != QLatin1String("appname"))
                             return;
                         const QUrl link = ProductWebSite(folder).link();
                         if (link.isValid())
                             opener.open(link);
                     });
}
