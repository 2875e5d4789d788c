#pragma once

#include <QSystemTrayIcon>
#include <functional>

#include "platform/PlatformPaths.h"

class Autostart;
class BrowserService;
class Clipboard;
class Clock;
class Dialogs;
class HomePageWrites;
class LeftAloneStores;
class PasswordStore;
class RegistryStore;
class SystemRestart;
class UrlCache;
class UserSettings;
class WebSiteOpener;
class WorkStop;

// The services of the platform the main window works with; the real ones in the program,
// temporary and scripted ones in tests.
struct AppServices {
    PlatformPaths paths;
    Dialogs& dialogs;
    UserSettings& userSettings;
    Autostart& autostart;
    SystemRestart& restart;
    const Clock& clock;
    RegistryStore& registry;
    Clipboard& clipboard;
    UrlCache& urlCache;
    // Ends the program, at the end of the closing sequence.
    std::function<void()> quit;
    // Asks for the stored password at start-up; true when the user may go on.
    std::function<bool(PasswordStore&, Dialogs&)> login;
    // Opens the product's web site.
    WebSiteOpener& webSite;
    // The running program's file, as the browser button and the context-menu entries name it.
    QString programPath;
    // The protected browser whose pop-ups are blocked.
    BrowserService& browser;
    // How closing the program reaches long work; one for the whole run.
    WorkStop& workStop;
    // What the browsers made of the start page the registry was given last.
    HomePageWrites& homePageWrites;
    // The browsers' stores that cleaning left as they were, for the clean run to tell.
    LeftAloneStores& leftAloneStores;
    // Whether the desktop has a notification area to bring a hidden window back from.
    std::function<bool()> trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
};
