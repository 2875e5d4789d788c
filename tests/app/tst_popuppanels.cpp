#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "popup/IEEvents.h"
#include "popup/PopupPolicy.h"

// The pop-up blocker as the user meets it in the window.
class TestPopupPanels : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void switchBlocksAndCounts() {
        WindowFixture fixture;
        MainWindow& window = fixture.start();
        fixture.dialogs.clear();
        const BrowserPageRef opener = fixture.browser.addPage("http://news.example/");
        QVERIFY(!fixture.browser.holding);

        window.showPanel(WindowPanel::PopupConfiguration);
        fixture.click("cmdChangePopupStatus");
        QVERIFY(window.ie().Enabled());
        QVERIFY(fixture.browser.holding);
        QCOMPARE(fixture.statusPanel("popup"), QString("Popup Blocker : ON"));
        QCOMPARE(fixture.find<QPushButton>("cmdChangePopupStatus")->text(),
                 QString("&Disable Popup Blocker"));
        QVERIFY(fixture.browser.openWindow(opener, false));
        QVERIFY(!fixture.browser.openWindow(opener, true));
        QCOMPARE(fixture.statusPanel("popupcount"), QString("Blocked 1 Popups"));

        // The level on the panel is read at each decision.
        fixture.option("optPopupOption(2)")->click();
        QVERIFY(fixture.browser.openWindow(opener, true));
        QCOMPARE(fixture.statusPanel("popupcount"), QString("Blocked 2 Popups"));

        fixture.click("cmdChangePopupStatus");
        QVERIFY(!window.ie().Enabled());
        QVERIFY(!fixture.browser.holding);
        QCOMPARE(fixture.statusPanel("popup"), QString("Popup Blocker : OFF"));
        QCOMPARE(fixture.label("lblPopupBlockerStatus"), QString("Popup Blocker is OFF"));
    }

    void ctrlSamplerRuns() {
        WindowFixture fixture;
        fixture.start();
        fixture.dialogs.clear();
        auto* sampler = fixture.find<QTimer>("tmrCheck");
        QVERIFY(sampler->isActive());
        QCOMPARE(sampler->interval(), 32);
    }

    void openWindowsGoOntoAList() {
        WindowFixture fixture;
        MainWindow& window = fixture.start();
        fixture.dialogs.clear();
        fixture.browser.addPage("http://shop.example/deals/today?id=4", "Deals");
        fixture.browser.addPage("file:///home/user", "Home");
        window.popupBlocker().StartPopupBlocker();
        window.showGroup(SideBarGroup::PopupBlocker);

        fixture.click("OBarButtons(0)");
        QCOMPARE(window.frontPanel(), WindowPanel::AddUrls);
        auto* windows = fixture.find<QTreeWidget>("lvwOpenBrowsers");
        QCOMPARE(windows->topLevelItemCount(), 1);
        QCOMPARE(windows->topLevelItem(0)->text(1), QString("Deals"));
        QCOMPARE(windows->topLevelItem(0)->checkState(0), Qt::Unchecked);
        windows->topLevelItem(0)->setCheckState(0, Qt::Checked);
        fixture.option("optWhiteList")->click();
        fixture.click("cmdAddURL");
        QCOMPARE(fixture.dialogs.texts(), QStringList{"Successfully added 1 URLs"});
        auto* white = fixture.find<QTreeWidget>("lstWhiteListURLs");
        QCOMPARE(white->topLevelItemCount(), 1);
        QCOMPARE(white->topLevelItem(0)->text(0), QString("http://shop.example/"));
    }

    void typedPatternAddedAndRemoved() {
        WindowFixture fixture;
        fixture.start().showPanel(WindowPanel::BlackList);
        fixture.dialogs.clear();
        fixture.find<QLineEdit>("txtBlockPopups")->setText("http://ads.example/ ");
        fixture.click("cmdBlockPopupsAdd");
        auto* black = fixture.find<QTreeWidget>("lstBlockPopups");
        QCOMPARE(black->topLevelItemCount(), 1);
        QCOMPARE(black->topLevelItem(0)->text(0), QString("http://ads.example/ "));
        QCOMPARE(fixture.find<QLineEdit>("txtBlockPopups")->text(), QString());

        black->setCurrentItem(black->topLevelItem(0));
        fixture.dialogs.answerQuestion(true);
        fixture.click("cmdBlockPopupsRemove");
        QCOMPARE(fixture.dialogs.texts(),
                 QStringList{"Are you sure you want to remove http://ads.example/ "});
        QCOMPARE(black->topLevelItemCount(), 0);
    }

    void protectedBrowserStartsFromTrayAndPanel_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const int started = int(BrowserService::StartResult::Started);
        const int missing = int(BrowserService::StartResult::NoBrowser);
        QTest::newRow("tray") << "mnuOpenProtectedBrowser" << started << "";
        QTest::newRow("panel") << "cmdOpenProtectedBrowser" << started << "";
        QTest::newRow("no browser")
            << "mnuOpenProtectedBrowser" << missing
            << "No browser of the Chromium family was found. Install Chromium to use the "
               "protected browser.";
        QTest::newRow("in use") << "cmdOpenProtectedBrowser"
                                << int(BrowserService::StartResult::ProfileInUse)
                                << "Chromium is already running. Please close it first, then "
                                   "open the protected browser again.";
    }
    void protectedBrowserStartsFromTrayAndPanel() {
        QFETCH(QString, control);
        QFETCH(int, result);
        QFETCH(QString, message);
        WindowFixture fixture;
        fixture.start().showPanel(WindowPanel::PopupConfiguration);
        fixture.dialogs.clear();
        fixture.browser.startResult = BrowserService::StartResult(result);
        if (auto* action = fixture.window->findChild<QAction*>(control))
            action->trigger();
        else
            fixture.click(control);
        QCOMPARE(fixture.browser.starts, 1);
        QCOMPARE(fixture.dialogs.texts().join("|"), message);
    }

    void closingStopsTracking() {
        WindowFixture fixture;
        MainWindow& window = fixture.start();
        fixture.dialogs.clear();
        window.showPanel(WindowPanel::PopupConfiguration);
        fixture.click("cmdChangePopupStatus");
        fixture.dialogs.answerQuestion(true);
        QVERIFY(window.close());
        QVERIFY(!window.ie().Enabled());
        QVERIFY(!fixture.browser.holding);
        // The saved state is the one before tracking went off.
        QVERIFY(fixture.pmIni().contains("PopupStatus=&Disable Popup Blocker"));
    }
};

QTEST_MAIN(TestPopupPanels)
#include "tst_popuppanels.moc"
