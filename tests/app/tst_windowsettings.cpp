#include <filesystem>

#include <QDir>
#include <QTest>

#include "WindowFixture.h"
#include "settings/SettingsStore.h"

namespace {

// Every key of a complete pm.ini, as the save writes it: the keys whose value is not the
// window's initial state are marked by the rows of roundTrip.
QByteArray completePmIni(const QByteArray& stamp) {
    return "[Clean]\r\nStartOnStartup=0\r\nieCache=1\r\nieDeleteCookies=0\r\nieTypedUrls=1\r\n"
           "ieVisitedUrls=0\r\nieDownloadFolder=0\r\nieAutoComplete=0\r\nRecentDocuments=0\r\n"
           "RunHistory=1\r\nFindHistory=0\r\nRecyclebin=0\r\nClipboard=0\r\nmpPlaylist=0\r\n"
           "mpRecentFiles=0\r\nmpDisableRecentFiles=0\r\nmpDisableSendUserIdentifier=1\r\n"
           "DateOfLastScan=" +
           stamp +
           "\r\nCleanOnStartup=0\r\nCleanKazaaRecentFiles=0\r\nCleanKazaaSearches=1\r\n"
           "EnableCTRPopup=0\r\nPopupSecurity0=False\r\nPopupSecurity1=False\r\n"
           "PopupSecurity2=True\r\nBlockingRule0=False\r\nBlockingRule1=True\r\n"
           "AddToWhiteList=True\r\nAddToBlackList=False\r\n"
           "PopupStatus=&Disable Popup Blocker\r\n";
}

}  // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void loadsEveryKeyAndSavesTheSameBytes() {
        WindowFixture fixture;
        const QByteArray pmIni = completePmIni("14.03.2026 15:09:26");
        fixture.writePmIni(pmIni);
        fixture.world.writeFile("program/whitelist.ini",
                                "http://a.example/\r\nhttp://b.example/\r\n");
        fixture.world.writeFile("program/blacklist.ini", "http://ads.example/*\r\n");
        MainWindow& window = fixture.start();

        QVERIFY(fixture.dialogs.shown().isEmpty());
        QVERIFY(fixture.box("chkIEDeleteInternetExplorerCache")->isChecked());
        QVERIFY(fixture.box("chkWindowsDeleteRunHistory")->isChecked());
        QVERIFY(!fixture.box("chkEnableCTRAllow")->isChecked());
        QVERIFY(fixture.option("optPopupOption(2)")->isChecked());
        QVERIFY(fixture.option("optBlockingRule(1)")->isChecked());
        QVERIFY(fixture.option("optWhiteList")->isChecked());
        QCOMPARE(fixture.label("lblDateOfLastScan"), QString("14.03.2026 15:09:26"));
        QCOMPARE(fixture.statusPanel("lastscan"), QString("Last scan on 14.03.2026 15:09:26"));
        QVERIFY(window.popupBlocker().isOn());
        QCOMPARE(fixture.statusPanel("popup"), QString("Popup Blocker : ON"));
        QCOMPARE(fixture.label("lblPopupBlockerStatus"), QString("Popup Blocker is ON"));
        QCOMPARE(fixture.find<QTreeWidget>("lstWhiteListURLs")->topLevelItemCount(), 2);
        QCOMPARE(fixture.find<QTreeWidget>("lstBlockPopups")->topLevelItem(0)->text(0),
                 QString("http://ads.example/*"));

        std::filesystem::remove(fixture.world.programFile("pm.ini").toStdString());
        window.settings().SaveSettings();
        QCOMPARE(fixture.pmIni(), pmIni);
        QCOMPARE(fixture.world.readFile("program/whitelist.ini"),
                 QByteArray("http://a.example/\r\nhttp://b.example/\r\n"));
        QCOMPARE(fixture.world.readFile("program/blacklist.ini"),
                 QByteArray("http://ads.example/*\r\n"));
    }

    void firstStartWithoutPmIni() {
        WindowFixture fixture;
        MainWindow& window = fixture.start();
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.dialogs.shown()[0].kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(fixture.dialogs.shown()[0].text, QString("No such file or directory"));
        QCOMPARE(fixture.dialogs.shown()[0].icon, DialogIcon::None);
        QVERIFY(fixture.option("optPopupOption(1)")->isChecked());
        QVERIFY(fixture.box("chkEnableCTRAllow")->isChecked());
        QVERIFY(!window.popupBlocker().isOn());
        QVERIFY(!window.settings().isLoading());

        fixture.dialogs.answerQuestion(true);
        window.close();
        const QByteArray written = fixture.pmIni();
        QVERIFY(written.startsWith("[Clean]\r\nStartOnStartup=0\r\n"));
        QVERIFY(written.endsWith("AddToBlackList=True\r\nPopupStatus=&Activate Popup Blocker\r\n"));
        QCOMPARE(written.count("\r\n"), 30);
        QVERIFY(QFile::exists(fixture.world.programFile("whitelist.ini")));
        QVERIFY(QFile::exists(fixture.world.programFile("blacklist.ini")));
    }

    void emptyPmIniLoadsNothingAndSaysNothing() {
        WindowFixture fixture;
        fixture.writePmIni("");
        fixture.world.writeFile("program/whitelist.ini", "http://a.example/\r\n");
        MainWindow& window = fixture.start();
        QVERIFY(fixture.dialogs.shown().isEmpty());
        QCOMPARE(fixture.find<QTreeWidget>("lstWhiteListURLs")->topLevelItemCount(), 0);
        QVERIFY(!window.popupBlocker().isOn());
        QCOMPARE(fixture.find<QAbstractButton>("cmdChangePopupStatus")->text(),
                 QString("&Activate Popup Blocker"));
    }

    void loadingStopsAtTheFirstError_data() {
        QTest::addColumn<QByteArray>("pmIni");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("kazaaTicked");  // loaded before the error
        QTest::addColumn<bool>("strictChosen");
        QTest::newRow("no option keys stop at PopupSecurity0")
            << QByteArray("[Clean]\r\nCleanKazaaSearches=1\r\nPopupStatus=x\r\n") << "Type mismatch"
            << true << false;
        QTest::newRow("a check box number out of range")
            << QByteArray("[Clean]\r\nieCache=7\r\nCleanKazaaSearches=1\r\n")
            << "Invalid property value" << false << false;
        QTest::newRow("an option that is no Boolean")
            << QByteArray(
                   "[Clean]\r\nCleanKazaaSearches=1\r\nPopupSecurity0=False\r\n"
                   "PopupSecurity1=False\r\nPopupSecurity2=True\r\nBlockingRule0=maybe\r\n")
            << "Type mismatch" << true << true;
    }
    void loadingStopsAtTheFirstError() {
        QFETCH(QByteArray, pmIni);
        QFETCH(QString, message);
        QFETCH(bool, kazaaTicked);
        QFETCH(bool, strictChosen);
        WindowFixture fixture;
        fixture.writePmIni(pmIni);
        fixture.world.writeFile("program/whitelist.ini", "http://a.example/\r\n");
        MainWindow& window = fixture.start();
        QCOMPARE(fixture.dialogs.texts(), QStringList{message});
        QCOMPARE(fixture.box("chkKazaaSearches")->isChecked(), kazaaTicked);
        QCOMPARE(fixture.option("optPopupOption(2)")->isChecked(), strictChosen);
        QVERIFY(!window.popupBlocker().isOn());
        QCOMPARE(fixture.find<QTreeWidget>("lstWhiteListURLs")->topLevelItemCount(), 0);
        QVERIFY(!window.settings().isLoading());
    }

    void lastTrueOfAnOptionGroupWins() {
        WindowFixture fixture;
        fixture.writePmIni(
            "[Clean]\r\nPopupSecurity0=True\r\nPopupSecurity1=False\r\nPopupSecurity2=True\r\n"
            "BlockingRule0=True\r\nBlockingRule1=False\r\nAddToWhiteList=False\r\n"
            "AddToBlackList=True\r\nPopupStatus=&Activate Popup Blocker\r\n");
        MainWindow& window = fixture.start();
        QVERIFY(fixture.option("optPopupOption(2)")->isChecked());
        QVERIFY(!fixture.option("optPopupOption(0)")->isChecked());
        QVERIFY(!fixture.option("optPopupOption(1)")->isChecked());
        QVERIFY(!window.popupBlocker().isOn());
        QCOMPARE(fixture.statusPanel("popup"), QString("Popup Blocker : OFF"));
    }

    void startOnStartupWritesTheEntryWhileLoadingWithoutSaving() {
        WindowFixture fixture;
        const QByteArray pmIni = "[Clean]\r\nStartOnStartup=1\r\n";
        fixture.writePmIni(pmIni);
        fixture.start();
        QVERIFY(fixture.box("chkStartAtStartup(0)")->isChecked());
        QVERIFY(fixture.box("chkStartAtStartup(1)")->isChecked());
        QVERIFY(fixture.autostartEntryExists());
        QCOMPARE(fixture.pmIni(), pmIni);
    }

    void startUpBoxesAreClickedInPairs() {
        WindowFixture fixture;
        fixture.writePmIni(
            "[Clean]\r\nPopupSecurity0=False\r\nPopupSecurity1=True\r\n"
            "PopupSecurity2=False\r\nBlockingRule0=True\r\nBlockingRule1=False\r\n"
            "AddToWhiteList=False\r\nAddToBlackList=True\r\n");
        fixture.start();
        fixture.click("chkStartAtStartup(1)");
        QVERIFY(fixture.box("chkStartAtStartup(0)")->isChecked());
        QVERIFY(fixture.autostartEntryExists());
        QVERIFY(fixture.pmIni().contains("StartOnStartup=1\r\n"));

        fixture.window->showPanel(WindowPanel::CleanStatus);
        fixture.click("chkStartAtStartup(0)");
        QVERIFY(!fixture.box("chkStartAtStartup(1)")->isChecked());
        QVERIFY(!fixture.autostartEntryExists());
        QVERIFY(fixture.pmIni().contains("StartOnStartup=0\r\n"));

        const QByteArray before = fixture.pmIni();
        fixture.window->showPanel(WindowPanel::Welcome);
        fixture.click("chkCleanOnStartUp(1)");
        QVERIFY(fixture.box("chkCleanOnStartUp(0)")->isChecked());
        QCOMPARE(fixture.pmIni(), before);  // saved with the other settings later
    }

    void cleanOnStartupRunsTheCleanWhileLoading() {
        WindowFixture fixture;
        fixture.writePmIni("[Clean]\r\nCleanOnStartup=1\r\n");
        fixture.dialogs.answerQuestion(false);
        fixture.start();
        // The settings stop at the missing options, and the clean still runs after them.
        QCOMPARE(fixture.dialogs.shown().size(), 2);
        QCOMPARE(fixture.dialogs.shown()[0].text, QString("Type mismatch"));
        QVERIFY(fixture.dialogs.shown()[1].text.startsWith("You are about to clean"));
    }

    void listsNotReadAreNeverOverwritten() {
        // The loading stops before the lists; addresses added afterwards cannot be merged into
        // a file that was never read, so the user is told instead.
        WindowFixture fixture;
        fixture.writePmIni("[Clean]\r\nStartOnStartup=7\r\n");
        fixture.world.writeFile("program/whitelist.ini", "http://a.example/\r\n");
        MainWindow& window = fixture.start();
        auto* white = fixture.find<QTreeWidget>("lstWhiteListURLs");
        QCOMPARE(white->topLevelItemCount(), 0);
        new QTreeWidgetItem(white, QStringList{"http://new.example/"});

        window.settings().SaveSettings();
        QCOMPARE(fixture.world.readFile("program/whitelist.ini"),
                 QByteArray("http://a.example/\r\n"));
        // A list file that is not there yet loses nothing by being written.
        QVERIFY(QFileInfo(fixture.world.programFile("blacklist.ini")).isFile());
        QCOMPARE(fixture.dialogs.texts().size(), 2);
        QVERIFY(fixture.dialogs.texts()[1].endsWith(
            ": whitelist.ini was not read at start-up and is left as it is."));
        QVERIFY(fixture.pmIni().contains("StartOnStartup=0\r\n"));
    }

    void unwritableProgramFolderIsReported() {
        WindowFixture fixture;
        fixture.writePmIni("");
        MainWindow& window = fixture.start();
        // A folder where pm.ini should be makes every replacement fail, even for root.
        QFile::remove(fixture.world.programFile("pm.ini"));
        QDir().mkpath(fixture.world.programFile("pm.ini/x"));
        window.settings().SaveSettings();
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.dialogs.shown()[0].icon, DialogIcon::Warning);
        QVERIFY(QFileInfo(fixture.world.programFile("pm.ini/x")).isDir());
    }
};

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
