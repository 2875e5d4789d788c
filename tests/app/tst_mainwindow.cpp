#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "controls/cSysTray.h"
#include "registry/Registry.h"

namespace {

const QByteArray kMinimalPmIni =
    "[Clean]\r\nPopupSecurity0=False\r\nPopupSecurity1=True\r\n"
    "PopupSecurity2=False\r\nBlockingRule0=True\r\n"
    "BlockingRule1=False\r\nAddToWhiteList=False\r\n"
    "AddToBlackList=True\r\n";

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void startsOnTheWelcomePanel() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        QCOMPARE(window.windowTitle(), QString("Dorvane"));
        QCOMPARE(window.frontGroup(), SideBarGroup::General);
        QCOMPARE(window.frontPanel(), WindowPanel::Welcome);
        QCOMPARE(fixture.label("lblHeading(13)"), QString("Welcome to Dorvane"));
        QCOMPARE(fixture.statusPanel("appname"), QString("Dorvane"));
        QVERIFY(window.isEnabled());
        QCOMPARE(window.size(), QSize(531, 409));
        QVERIFY(fixture.dialogs.shown().isEmpty());
        QVERIFY(QFile::exists(fixture.world.programFile("SearchPattern.txt")));
    }

    void passwordGate_data() {
        QTest::addColumn<bool>("loginSucceeds");
        QTest::newRow("right password shows the window") << true;
        QTest::newRow("cancel ends without saving") << false;
    }
    void passwordGate() {
        QFETCH(bool, loginSucceeds);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        QVERIFY(PasswordStore(fixture.world.paths().passwordFile()).save("secret", nullptr));
        fixture.loginSucceeds = loginSucceeds;
        MainWindow& window = fixture.start();
        QVERIFY(window.isHidden());  // not even shown while loading

        QCOMPARE(window.finalShow(), loginSucceeds);
        QCOMPARE(fixture.logins, 1);
        QCOMPARE(window.isVisible(), loginSucceeds);
        SingleInstance other(fixture.world.runtimeFolder());
        QCOMPARE(other.IsFirstInstance(), !loginSucceeds);
        QCOMPARE(fixture.pmIni(), kMinimalPmIni);
    }

    void trayIconOpensTheMenu() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        fixture.start();
        auto* tray = fixture.find<cSysTray>("SysTray");
        QVERIFY(tray->InTray());
        QCOMPARE(tray->TrayTip(), QString("Dorvane is running."));
        QVERIFY(!fixture.find<QMenu>("mnuPopupMenu")->isVisible());
        emit tray->MouseDown(2, 0);
        QVERIFY(fixture.find<QMenu>("mnuPopupMenu")->isVisible());
        fixture.find<QMenu>("mnuPopupMenu")->close();

        fixture.dialogs.answerQuestion(true);
        fixture.window->close();
        QVERIFY(!tray->InTray());
    }

    void sideBar_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<SideBarGroup>("group");  // the group in front after the click
        QTest::addColumn<WindowPanel>("panel");   // the one in front after the click; Windows stays
        QTest::newRow("General") << "OBarGeneral(2)" << SideBarGroup::General
                                 << WindowPanel::Welcome;
        QTest::newRow("Configuration keeps the panel")
            << "OBarConfig(0)" << SideBarGroup::Configuration << WindowPanel::Windows;
        QTest::newRow("Popup settings keep the panel")
            << "OBarHelp(1)" << SideBarGroup::PopupBlocker << WindowPanel::Windows;
        QTest::newRow("Secure Delete")
            << "OBarButtons(11)" << SideBarGroup::General << WindowPanel::SecureDelete;
        QTest::newRow("Set Home Page")
            << "OBarButtons(14)" << SideBarGroup::General << WindowPanel::HomePage;
        QTest::newRow("Search & Delete Files")
            << "OBarButtons(15)" << SideBarGroup::General << WindowPanel::Search;
        QTest::newRow("Surfing Files")
            << "OBarButtons(6)" << SideBarGroup::Configuration << WindowPanel::Browser;
        QTest::newRow("Windows Files")
            << "OBarButtons(7)" << SideBarGroup::Configuration << WindowPanel::Windows;
        QTest::newRow("Media Player")
            << "OBarButtons(8)" << SideBarGroup::Configuration << WindowPanel::MediaPlayer;
        QTest::newRow("Password") << "OBarButtons(2)" << SideBarGroup::Configuration
                                  << WindowPanel::Password;
        QTest::newRow("White List")
            << "OBarButtons(3)" << SideBarGroup::PopupBlocker << WindowPanel::WhiteList;
        QTest::newRow("Black List")
            << "OBarButtons(4)" << SideBarGroup::PopupBlocker << WindowPanel::BlackList;
        QTest::newRow("Configure")
            << "OBarButtons(5)" << SideBarGroup::PopupBlocker << WindowPanel::PopupConfiguration;
        QTest::newRow("Add URLs") << "OBarButtons(0)" << SideBarGroup::PopupBlocker
                                  << WindowPanel::AddUrls;
    }
    void sideBar() {
        QFETCH(QString, button);
        QFETCH(SideBarGroup, group);
        QFETCH(WindowPanel, panel);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::Windows);
        // The user sees the button first: its group is in front.
        const QString buttonGroup = fixture.find<QWidget>(button)->parentWidget()->objectName();
        window.showGroup(SideBarGroup(buttonGroup.mid(QString("pctMenu(").size(), 1).toInt()));
        fixture.click(button);
        QCOMPARE(window.frontGroup(), group);
        QCOMPARE(window.frontPanel(), panel);
        // What lies behind cannot be reached by the keyboard.
        for (WindowPanel other : kAllWindowPanels)
            QCOMPARE(fixture.find<QWidget>(QString("pctInfo(%1)").arg(indexOf(other)))->isEnabled(),
                     other == panel);
    }

    void passwordPanelSaysWhenNoPasswordIsStored() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        fixture.start();
        fixture.click("OBarConfig(0)");
        fixture.click("OBarButtons(2)");
        QVERIFY(fixture.find<QLabel>("lblnopass")->isVisibleTo(fixture.window.get()));
        fixture.world.writeFile("data/dorvane/system/log.txt", "x");
        fixture.click("OBarButtons(2)");
        QVERIFY(!fixture.find<QLabel>("lblnopass")->isVisibleTo(fixture.window.get()));
    }

    void minimizeHidesAndShowBringsBackTheSamePanel() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::BlackList);
        fixture.click("lblDone");
        QVERIFY(window.isHidden());
        fixture.find<QAction>("mnuShow")->trigger();
        QVERIFY(window.isVisible());
        QCOMPARE(window.frontPanel(), WindowPanel::BlackList);
        fixture.find<QAction>("mnuHide")->trigger();
        QVERIFY(window.isHidden());
        fixture.find<QAction>("mnuSecurelyDeleteFiles")->trigger();
        QVERIFY(window.isHidden());
        QCOMPARE(window.frontPanel(), WindowPanel::SecureDelete);
    }

    // Without a notification area nothing could bring a hidden window back: it goes to the task
    // bar, and a second start without a path brings it to the front.
    void minimizeWithoutATrayKeepsTheWindowReachable() {
        WindowFixture fixture;
        fixture.trayAvailable = false;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::BlackList);
        fixture.click("lblDone");
        QVERIFY(!window.isHidden());
        QVERIFY(window.isMinimized());
        window.ParseCommand(QString());
        QVERIFY(!window.isHidden());
        QVERIFY(!window.isMinimized());
        QCOMPARE(window.frontPanel(), WindowPanel::BlackList);
    }

    void selectAllTicksTheSixBrowserBoxes() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        fixture.start();
        fixture.box("chkIEDeleteInternetExplorerCache")->setChecked(true);
        fixture.click("OBarConfig(0)");
        fixture.click("OBarButtons(6)");
        fixture.click("lblSelectAllIE");
        for (const char* name :
             {"chkIEDeleteAutocompleteFormData", "chkIEDeleteInternetExplorerCache",
              "chkIEDeleteInternetExplorerCookies", "chkIEDeleteInternetExplorerTypedUrls",
              "chkIEDeleteInternetExplorerVisitedURL", "chkDeleteInternetExplorerDownloadFolder"})
            QVERIFY2(fixture.box(name)->isChecked(), name);
        QVERIFY(!fixture.box("chkWindowsClearClipboard")->isChecked());
        QCOMPARE(fixture.pmIni(), kMinimalPmIni);  // nothing saved
    }

    void cleanRunAnsweredNoChangesNothing() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.dialogs.answerQuestion(false);
        fixture.click("lblCleanMyComputer");
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(window.frontPanel(), WindowPanel::Welcome);
        QCOMPARE(fixture.pmIni(), kMinimalPmIni);
        QVERIFY(window.isEnabled());
    }

    void cleanRunWithNothingTicked() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.dialogs.answerQuestion(true);
        fixture.dialogs.answerQuestion(true);
        fixture.find<QAction>("mnuCleanMyComputer")->trigger();

        const QString stamp = CleanRun::stamp(fixture.clock.time);
        QCOMPARE(window.frontPanel(), WindowPanel::CleanStatus);
        QCOMPARE(fixture.label("lblProgressIndicator"),
                 QString("Finished cleaning the system\r\nPlease restart your pc"));
        QCOMPARE(fixture.label("lblDateOfLastScan"), stamp);
        QCOMPARE(fixture.statusPanel("lastscan"), "Last scan on " + stamp);
        QVERIFY(fixture.pmIni().contains("DateOfLastScan=" + stamp.toUtf8() + "\r\n"));
        QVERIFY(window.isEnabled());
        QCOMPARE(fixture.restart.restarts, 1);
        QCOMPARE(fixture.label("lblNumberOfFilesDeleted"), QString("0"));
    }

    // A clipboard the desktop kept: the status box and the last message say so, not "Finished".
    void cleanRunTellsAClipboardTheDesktopKept() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        fixture.clipboard.refusal = "the desktop kept what it held";
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::Windows);
        fixture.click("chkWindowsClearClipboard");
        fixture.dialogs.answerQuestion(true);
        fixture.dialogs.answerQuestion(false);
        fixture.find<QAction>("mnuCleanMyComputer")->trigger();

        const QString line = "Could not clear the Clipboard: the desktop kept what it held.";
        QCOMPARE(fixture.label("lblProgressIndicator"),
                 "Not everything was cleaned:\r\n" + line + "\r\nPlease restart your pc");
        QVERIFY2(fixture.dialogs.texts().join('|').contains(line),
                 qPrintable(fixture.dialogs.texts().join(" | ")));
        QVERIFY(window.isEnabled());
    }

    void cleanRunEmptiesTheTickedLists() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        const QString explorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
        for (const QString key : {"RunMRU", "RecentDocs"}) {
            Registry::Handle handle = 0;
            QCOMPARE(fixture.registry.createKey(Registry::HKEY_CURRENT_USER, explorer + '\\' + key,
                                                Registry::KEY_ALL_ACCESS, &handle),
                     Registry::ERROR_SUCCESS);
            fixture.registry.closeKey(handle);
        }
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::Windows);
        fixture.click("chkWindowsDeleteRunHistory");
        fixture.click("chkWindowsClearClipboard");
        fixture.dialogs.answerQuestion(true);
        fixture.click("OBarButtons(10)");

        Registry::Handle handle = 0;
        QCOMPARE(fixture.registry.openKey(Registry::HKEY_CURRENT_USER, explorer + "\\RunMRU",
                                          Registry::KEY_READ, &handle),
                 Registry::ERROR_FILE_NOT_FOUND);
        QCOMPARE(fixture.registry.openKey(Registry::HKEY_CURRENT_USER, explorer + "\\RecentDocs",
                                          Registry::KEY_READ, &handle),
                 Registry::ERROR_SUCCESS);
        QCOMPARE(fixture.clipboard.clears, 1);
        QVERIFY(fixture.pmIni().contains("RunHistory=1\r\nFindHistory=0\r\n"));
    }

    void closingAnsweredNoKeepsEverything() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.box("chkKazaaSearches")->setChecked(true);
        fixture.dialogs.answerQuestion(false);
        QVERIFY(!window.close());
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.dialogs.shown()[0].text,
                 QString("This will close Dorvane. Are you sure?\r\nPress Yes to continue."));
        QCOMPARE(fixture.dialogs.shown()[0].icon, DialogIcon::Critical);
        QVERIFY(window.isVisible());
        QCOMPARE(fixture.quits, 0);
        QCOMPARE(fixture.pmIni(), kMinimalPmIni);
        QVERIFY(QFile::exists(fixture.instance.socketPath()));
        SingleInstance other(fixture.world.runtimeFolder());
        QVERIFY(!other.IsFirstInstance());
    }

    void closingAHiddenWindowAsksToo() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.click("lblDone");
        fixture.dialogs.answerQuestion(false);
        QVERIFY(!window.close());
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.quits, 0);
    }

    // The lock stays until the process ends: the kernel gives it up then.
    void closingAnsweredYesSavesAndKeepsTheLock() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.box("chkKazaaSearches")->setChecked(true);
        fixture.dialogs.answerQuestion(true);
        fixture.click("lblClose");
        QVERIFY(!window.isVisible());
        QCOMPARE(fixture.quits, 1);
        QVERIFY(window.hasClosed());
        QVERIFY(fixture.pmIni().contains("CleanKazaaSearches=1\r\n"));
        QVERIFY(!fixture.instance.SendCommandLine("/tmp/x"));
        SingleInstance other(fixture.world.runtimeFolder());
        QVERIFY(!other.IsFirstInstance());
    }

    // A termination signal: no question, the change saved, the tray icon gone, the end asked.
    void closingWithoutQuestionSavesAndEnds() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.box("chkKazaaSearches")->setChecked(true);
        fixture.dialogs.clear();
        window.closeWithoutQuestion();
        QVERIFY(fixture.dialogs.shown().isEmpty());
        QVERIFY(!window.isVisible());
        QVERIFY(!fixture.find<cSysTray>("SysTray")->InTray());
        QCOMPARE(fixture.quits, 1);
        QVERIFY(fixture.pmIni().contains("CleanKazaaSearches=1\r\n"));
        window.closeWithoutQuestion();
        QCOMPARE(fixture.quits, 1);
    }

    // Close -> Yes while "Delete Now" works through a list: the file under way is finished,
    // the rest stay as they were, and the settings are saved and the end asked for only once
    // the shredding has returned.
    void closingDuringDeleteNowStopsAtTheFileUnderWay() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        // The first file takes several of the window's event turns to shred; the close comes
        // at the first of them.
        QStringList files{"big.bin"};
        fixture.world.writeFile("home/list/big.bin", QByteArray(8 << 20, 'b'));
        for (int i = 0; i < 20; ++i) {
            files << QStringLiteral("%1.txt").arg(i);
            fixture.world.writeFile("home/list/" + files.last(), files.last().toUtf8());
        }
        MainWindow& window = fixture.start();
        for (const QString& file : files)
            fixture.instance.commandLineReceived(fixture.world.path("home/list/" + file));
        fixture.box("chkKazaaSearches")->setChecked(true);
        fixture.dialogs.clear();
        fixture.dialogs.answerQuestion(true);  // Delete Now
        fixture.dialogs.answerQuestion(true);  // the closing question
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        fixture.click("lblDeleteNow");

        QCOMPARE(fixture.dialogs.shown().size(), 2);
        QCOMPARE(fixture.quits, 0);
        QCOMPARE(fixture.pmIni(), kMinimalPmIni);
        QVERIFY(window.isClosing() && !window.isVisible());
        QTRY_COMPARE(fixture.quits, 1);
        QVERIFY(fixture.pmIni().contains("CleanKazaaSearches=1\r\n"));

        const QStringList left = QDir(fixture.world.path("home/list")).entryList(QDir::Files);
        QVERIFY2(left.size() >= files.size() - 2, qPrintable(left.join(' ')));
        for (const QString& file : left) {
            QVERIFY2(files.contains(file), qPrintable(file));  // no temporary name left
            if (file != "big.bin")
                QCOMPARE(fixture.world.readFile("home/list/" + file), file.toUtf8());
        }
    }

    void closingWithTheProtectedBrowserRunning_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes closes it gracefully") << true;
        QTest::newRow("no leaves it running") << false;
    }
    // The protected browser runs on the user's own profile: the question says it closes too,
    // and it is closed the way its own Exit does, keeping its session.
    void closingWithTheProtectedBrowserRunning() {
        QFETCH(bool, yes);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        fixture.browser.running = true;
        fixture.dialogs.answerQuestion(yes);
        QCOMPARE(window.close(), yes);
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.dialogs.shown()[0].text,
                 QString("This will close Dorvane and the protected browser. Are you sure?\r\n"
                         "Press Yes to continue."));
        QCOMPARE(fixture.dialogs.shown()[0].icon, DialogIcon::Critical);
        QCOMPARE(fixture.browser.gracefulCloses, yes ? 1 : 0);
        QCOMPARE(fixture.browser.running, !yes);
        QCOMPARE(fixture.quits, yes ? 1 : 0);
    }

    void forwardedCommandLineShowsTheSecureDeletePanel_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<WindowPanel>("panel");
        QTest::newRow("a path") << "/home/user/My Files/a b.txt" << WindowPanel::SecureDelete;
        QTest::newRow("empty only shows") << "" << WindowPanel::BlackList;
    }
    void forwardedCommandLineShowsTheSecureDeletePanel() {
        QFETCH(QString, command);
        QFETCH(WindowPanel, panel);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::BlackList);
        window.hide();
        window.ParseCommand(command);
        QVERIFY(window.isVisible());
        QCOMPARE(window.frontPanel(), panel);
    }

    void forwardedFolderListsItsTree() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        fixture.world.writeFile("home/My Files/a.txt", "a");
        fixture.world.writeFile("home/My Files/deep er/b.txt", "b");
        MainWindow& window = fixture.start();
        fixture.instance.commandLineReceived(fixture.world.path("home/My Files"));
        auto* grid = fixture.find<QTableWidget>("msfgFileToDelete");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 1)->text(), fixture.world.path("home/My Files/deep er/b.txt"));
        QCOMPARE(grid->item(1, 1)->text(), fixture.world.path("home/My Files/a.txt"));
        QCOMPARE(grid->item(1, 0)->text(), QString("2"));
        QCOMPARE(window.frontPanel(), WindowPanel::SecureDelete);
        QVERIFY(QFile::exists(fixture.world.path("home/My Files/a.txt")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
