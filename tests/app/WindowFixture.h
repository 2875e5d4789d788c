#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "FakeBrowserService.h"
#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "binding/AppServices.h"
#include "browser/BrowserUrlCache.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/CleanRun.h"
#include "controls/HButton.h"
#include "desktop/Autostart.h"
#include "desktop/Clipboard.h"
#include "desktop/FileManagerActions.h"
#include "fs/WorkStop.h"
#include "popup/PopupBlocker.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/ShellVerbRegistryStore.h"
#include "registry/SqliteRegistryStore.h"
#include "views/KeyedStatusBar.h"
#include "window/LabelButton.h"

// A pm.ini with the browser cache and cookies categories ticked (the settings before them as a
// saved file has them).
inline const QByteArray kBrowserCategoriesPmIni =
    "[Clean]\r\nPopupSecurity0=False\r\nPopupSecurity1=True\r\n"
    "PopupSecurity2=False\r\nBlockingRule0=True\r\n"
    "BlockingRule1=False\r\nAddToWhiteList=False\r\n"
    "AddToBlackList=True\r\nieCache=1\r\nieDeleteCookies=1\r\n";

// A main window in a temporary world, with scripted dialogs and no real restart. The browser
// stores are a fake unless the real ones of the world are asked for.
struct WindowFixture {
    enum class BrowserStores { Fake, OfTheWorld };
    // Whether the keys that stand for the desktop's lists (recent documents, run and find
    // histories) are served from the world's desktop files, or all kept in the private store.
    enum class DesktopLists { Private, OfTheWorld };

    explicit WindowFixture(BrowserStores stores = BrowserStores::Fake,
                           DesktopLists lists = DesktopLists::Private)
        : worldStores(stores == BrowserStores::OfTheWorld
                          ? std::make_unique<BrowserUrlCache>(world.environment())
                          : nullptr),
          listsOfTheWorld(lists == DesktopLists::OfTheWorld) {}

    TestWorld world;
    ScriptedDialogs dialogs;
    FakeUserSettings userSettings;
    XdgAutostart autostart{world.paths().autostartFolder(), "/opt/Dorvane Tools/dorvane"};
    FakeRestart restart;
    FakeClock clock;
    SqliteRegistryStore store{world.programFile("registry.db")};
    FileManagerActions fileManagers{
        world.paths(),
        FileManagerActions::FileManagers(FileManagerActions::Nautilus |
                                         FileManagerActions::Dolphin | FileManagerActions::Thunar)};
    ShellVerbRegistryStore registry{store, fileManagers};
    LeftAloneStores leftAloneStores;
    DesktopKeyProviders desktopLists{world.paths(), leftAloneStores};
    ProviderRegistryStore desktopRegistry{registry, desktopLists.all()};
    FakeWebSiteOpener webSite;
    FakeClipboard clipboard;
    FakeUrlCache urlCache;
    std::unique_ptr<BrowserUrlCache> worldStores;
    FakeBrowserService browser;
    bool listsOfTheWorld = false;
    WorkStop workStop;
    int quits = 0;
    // The login answers from here instead of a modal dialog; how often it was asked is counted.
    // duringLogin runs while the login is open, as the user's time at the dialog.
    bool loginSucceeds = true;
    int logins = 0;
    bool trayAvailable = true;
    std::function<void()> duringLogin;
    AppServices services{world.paths(),
                         dialogs,
                         userSettings,
                         autostart,
                         restart,
                         clock,
                         listsOfTheWorld ? static_cast<RegistryStore&>(desktopRegistry)
                                         : static_cast<RegistryStore&>(registry),
                         clipboard,
                         worldStores ? static_cast<UrlCache&>(*worldStores) : urlCache,
                         [this] { ++quits; },
                         [this](PasswordStore& store, Dialogs&) {
                             if (!store.isPasswordStored())
                                 return true;
                             ++logins;
                             if (duringLogin)
                                 duringLogin();
                             return loginSucceeds;
                         },
                         webSite,
                         "/opt/Dorvane Tools/dorvane",
                         browser,
                         workStop,
                         desktopLists.homePageWrites(),
                         leftAloneStores,
                         [this] { return trayAvailable; }};
    SingleInstance instance{world.runtimeFolder()};
    std::unique_ptr<MainWindow> window;

    void writePmIni(const QByteArray& bytes) { world.writeFile("program/pm.ini", bytes); }
    QByteArray pmIni() const { return world.readFile("program/pm.ini"); }

    MainWindow& start() {
        instance.IsFirstInstance();
        window = std::make_unique<MainWindow>(services, instance);
        window->load();
        // Clicks give the focus only inside the active window, as on a desktop.
        window->activateWindow();
        if (window->isVisible() && !QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
        return *window;
    }

    template <typename T>
    T* find(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QCheckBox* box(const QString& name) const { return find<QCheckBox>(name); }
    QRadioButton* option(const QString& name) const { return find<QRadioButton>(name); }
    QString label(const QString& name) const { return find<QLabel>(name)->text(); }
    QString statusPanel(const QString& key) const {
        return find<KeyedStatusBar>("StatusBar1")->panelText(key);
    }
    void click(const QString& name) const {
        QObject* found = window->findChild<QObject*>(name);
        if (auto* button = qobject_cast<QAbstractButton*>(found))
            button->click();
        else if (auto* hover = qobject_cast<HButton*>(found))
            QTest::mouseClick(hover, Qt::LeftButton);
        else if (auto* label = qobject_cast<LabelButton*>(found))
            QTest::mouseClick(label, Qt::LeftButton);
        else
            qFatal("cannot click %s", qPrintable(name));
    }
    bool autostartEntryExists() const { return QFile::exists(autostart.entryPath()); }
};
