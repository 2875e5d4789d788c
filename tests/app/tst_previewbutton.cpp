#include <QAction>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "../browser/UrlCacheFixtures.h"
#include "WindowFixture.h"
#include "fs/BusyLock.h"

namespace {

using namespace fixtures;

const QString kCache = "cache/chromium/Default/Cache/Cache_Data/";
const QString kFirstLine = "Preview: nothing has been deleted.";

// The browser boxes, the recycle bin and the clipboard ticked; the run history not.
const QByteArray kPmIni = kBrowserCategoriesPmIni + "Recyclebin=1\r\nClipboard=1\r\n";

// Something for each ticked category and for the unticked run history: a Chromium profile
// with a cached page and two cookies, an item in the trash, files for the sweep and one that
// stays, and an application finder history.
void fill(const TestWorld& world) {
    world.writeFile("config/chromium/Local State", "{}");
    world.writeFile("config/chromium/Default/Preferences", "{}");
    createChromiumCookies(world.path("config/chromium/Default/Cookies"),
                          {{"a.test", "id", "/"}, {"kept.test", "id", "/"}});
    world.writeFile(kCache + "0000000000000001_0", chromiumEntry("1/0/https://a.test/page"));
    world.writeFile(kCache + "0000000000000001_1", "body of the page");
    world.writeFile("data/Trash/files/old.txt", "old");
    world.writeFile("data/Trash/info/old.txt.trashinfo", "[Trash Info]\nPath=/old.txt\n");
    world.writeFile("program/SearchPattern.txt", "*.tmp\r\n");
    world.writeFile("drive/docs/a.tmp", "secret");
    world.writeFile("drive/docs/deep/c.tmp", "secret too");
    world.writeFile("drive/docs/b.txt", "stays");
    world.writeFile("cache/xfce4/xfce4-appfinder/history", "firefox\nvim\n");
}

// Ticks the keep-cookies line that ends with `end`, filling the list first as the browser
// panel does.
void keepCookie(WindowFixture& fixture, const QString& end) {
    fixture.window->showGroup(SideBarGroup::Configuration);
    fixture.click("OBarButtons(6)");
    auto* list = fixture.find<QListWidget>("lstKeepCookies");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().endsWith(end))
            list->item(row)->setCheckState(Qt::Checked);
    }
}

// The clean-status panel comes to the front with a clean run or "Delete Now"; its button then
// takes clicks.
void clickPreview(WindowFixture& fixture) {
    fixture.window->showPanel(WindowPanel::CleanStatus);
    fixture.click("lblPreview");
}

QStringList headingsOf(const QString& listing) {
    QStringList headings;
    const QStringList lines = listing.split("\r\n");
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].isEmpty())
            headings << lines[i + 1].section(':', 0, 0);
    }
    return headings;
}

}  // namespace

// The Preview button of the clean-status panel: what "Clean My Computer" would do, listed in
// the status box while nothing is touched.
class TestPreviewButton : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listsTheTickedCategoriesAndDeletesNothing() {
        WindowFixture fixture(WindowFixture::BrowserStores::OfTheWorld,
                              WindowFixture::DesktopLists::OfTheWorld);
        fixture.writePmIni(kPmIni);
        fill(fixture.world);
        MainWindow& window = fixture.start();
        keepCookie(fixture, "@kept.test/");
        const QMap<QString, QByteArray> before = fixture.world.files();

        clickPreview(fixture);

        const QString shown = fixture.label("lblProgressIndicator");
        QVERIFY2(shown.startsWith(kFirstLine + "\r\n"), qPrintable(shown));
        // In run order, each under its box's caption; the run history is not ticked.
        QCOMPARE(headingsOf(shown),
                 QStringList({"Delete Internet Explorer Cache(Temporary IE Files)",
                              "Delete Internet Explorer Cookies", "Delete Windows Clipboard",
                              "Empty Recycle Bin", "Files matching the search patterns"}));
        QVERIFY2(shown.contains("\r\n  delete https://a.test/page ("), qPrintable(shown));
        QVERIFY2(shown.contains("@a.test/\r\n"), qPrintable(shown));
        QVERIFY2(shown.contains("@kept.test/ (kept)\r\n"), qPrintable(shown));
        QVERIFY2(shown.contains("Delete Internet Explorer Cookies: 1 to delete (0 bytes), 1 left "
                                "alone\r\n"),
                 qPrintable(shown));
        QVERIFY2(shown.contains("Empty Recycle Bin: 1 to delete (3 bytes), 0 left alone\r\n  "
                                "delete " +
                                fixture.world.path("data/Trash/files/old.txt") + " (3 bytes)"),
                 qPrintable(shown));
        QVERIFY2(shown.contains("\r\nFiles matching the search patterns: 2 to delete (16 bytes), "
                                "0 left alone\r\n"),
                 qPrintable(shown));
        for (const QString file : {"drive/docs/a.tmp", "drive/docs/deep/c.tmp"})
            QVERIFY2(shown.contains("\r\n  delete " + fixture.world.path(file) + " ("),
                     qPrintable(shown));
        QVERIFY(!shown.contains("firefox"));

        QCOMPARE(fixture.world.files(), before);
        QCOMPARE(fixture.label("lblNumberOfFilesDeleted"), "0");
        QCOMPARE(fixture.pmIni(), kPmIni);
        QVERIFY(window.isEnabled());
    }

    // The welcome panel, where the clean begins, also asks for the preview before anything has
    // been cleaned: the clean-status panel comes to the front with the listing.
    void theWelcomePanelStartsIt() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        fixture.urlCache.stored = {{"https://a.test/page", kNormalCacheEntry}};
        MainWindow& window = fixture.start();
        QCOMPARE(window.frontPanel(), WindowPanel::Welcome);
        fixture.click("lblPreviewClean");
        QCOMPARE(window.frontPanel(), WindowPanel::CleanStatus);
        const QString shown = fixture.label("lblProgressIndicator");
        QVERIFY2(shown.startsWith(kFirstLine + "\r\n"), qPrintable(shown));
        QVERIFY2(shown.contains("\r\n  delete https://a.test/page"), qPrintable(shown));
        QVERIFY(fixture.urlCache.deleted.isEmpty());
    }

    // Before the browser panel was shown the keep-cookies list is empty, and a clean deletes
    // no cookie: the preview says so rather than listing them as going.
    void cookiesOffTheKeepListStay() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        fixture.urlCache.stored = {{"Cookie:me@a.test/", kNormalCacheEntry | kCookieCacheEntry}};
        fixture.start();
        clickPreview(fixture);
        QVERIFY2(fixture.label("lblProgressIndicator")
                     .contains("\r\n  keep Cookie:me@a.test/ (not on the Keep Cookies list)"),
                 qPrintable(fixture.label("lblProgressIndicator")));
        QVERIFY(fixture.urlCache.deleted.isEmpty());
    }

    // The box names the category being listed; a second click meanwhile does not start another
    // listing inside the first, and the first ends with its own.
    void aClickWhileListingIsIgnored() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        MainWindow& window = fixture.start();
        QString shownAfterSecondClick;
        QTimer::singleShot(0, &window, [&] {
            clickPreview(fixture);
            shownAfterSecondClick = fixture.label("lblProgressIndicator");
        });
        clickPreview(fixture);
        QCOMPARE(shownAfterSecondClick,
                 "Previewing Delete Internet Explorer Cache(Temporary IE Files) ...");
        QCOMPARE(headingsOf(fixture.label("lblProgressIndicator")),
                 QStringList({"Delete Internet Explorer Cache(Temporary IE Files)",
                              "Delete Internet Explorer Cookies",
                              "Files matching the search patterns"}));
    }

    // Close -> Yes while the preview lists: it goes on to no further category, shows no
    // listing, and the settings are saved and the end asked for once it has returned.
    void closingStopsTheListing() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        MainWindow& window = fixture.start();
        fixture.box("chkKazaaSearches")->setChecked(true);
        fixture.dialogs.answerQuestion(true);  // the closing question
        int quitsDuringPreview = -1;
        QTimer::singleShot(0, &window, [&] {
            window.close();
            quitsDuringPreview = fixture.quits;
        });
        clickPreview(fixture);

        QCOMPARE(quitsDuringPreview, 0);
        QCOMPARE(fixture.label("lblProgressIndicator"),
                 "Previewing Delete Internet Explorer Cache(Temporary IE Files) ...");
        QTRY_COMPARE(fixture.quits, 1);
        QVERIFY(fixture.pmIni().contains("CleanKazaaSearches=1\r\n"));
    }

    // A clean run started from the tray while the preview lists shows its own end; the
    // preview's listing, partly from before the clean, does not replace it.
    void aCleanRunMeanwhileKeepsItsStatus() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        fixture.urlCache.stored = {{"https://a.test/", kNormalCacheEntry}};
        MainWindow& window = fixture.start();
        fixture.dialogs.answerQuestion(true);   // clean
        fixture.dialogs.answerQuestion(false);  // no restart
        QTimer::singleShot(0, &window,
                           [&] { fixture.find<QAction>("mnuCleanMyComputer")->trigger(); });
        clickPreview(fixture);

        QCOMPARE(fixture.urlCache.deleted, QStringList{"https://a.test/"});
        QCOMPARE(fixture.label("lblProgressIndicator"),
                 QString("Finished cleaning the system\r\nPlease restart your pc"));
    }

    // Preview while "Delete Now" or a clean run shreds does nothing: the shredding is not held
    // up, and its end stays in the box. The window is disabled during a clean run, but a
    // screen reader can still press the button.
    void aPressWhileFilesAreShreddedDoesNothing_data() {
        QTest::addColumn<bool>("deleteNow");  // else a clean run
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("finished");
        QTest::newRow("Delete Now") << true << "home/list/big.big"
                                    << "Finished Deleting 1 Files.";
        QTest::newRow("clean run") << false << "drive/old/old.big"
                                   << "Finished cleaning the system";
    }
    void aPressWhileFilesAreShreddedDoesNothing() {
        QFETCH(bool, deleteNow);
        QFETCH(QString, file);
        QFETCH(QString, finished);
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        fixture.world.writeFile("program/SearchPattern.txt", "*.big\r\n");
        // Large enough to be shredded while the window's events go through.
        fixture.world.writeFile(file, QByteArray(8 << 20, 'b'));
        MainWindow& window = fixture.start();
        fixture.dialogs.answerQuestion(true);  // Delete Now, or clean
        if (deleteNow)
            fixture.instance.commandLineReceived(fixture.world.path(file));
        else
            fixture.dialogs.answerQuestion(false);  // no restart
        QString shownAfterPress;
        QTimer::singleShot(0, &window, [&] {
            fixture.find<LabelButton>("lblPreview")->click();
            shownAfterPress = fixture.label("lblProgressIndicator");
        });
        if (deleteNow)
            fixture.click("lblDeleteNow");
        else
            window.CleanNow();

        QVERIFY2(!shownAfterPress.isEmpty() && !shownAfterPress.startsWith("Preview"),
                 qPrintable(shownAfterPress));
        QVERIFY(!QFile::exists(fixture.world.path(file)));
        QVERIFY2(fixture.label("lblProgressIndicator").startsWith(finished),
                 qPrintable(fixture.label("lblProgressIndicator")));
    }

    // The preview destroys nothing: other programs are not told that Dorvane is busy.
    void leavesTheBusyLockFree() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        const QString lockPath = fixture.world.runtimeFolder() + '/' + BusyLock::fileName();
        BusyLock windowLock(lockPath);
        fixture.workStop.setBusyLock(&windowLock);
        MainWindow& window = fixture.start();
        bool freeDuringPreview = false;
        QTimer::singleShot(0, &window, [&] {
            BusyLock other(lockPath);
            freeDuringPreview = other.take();
            other.release();
        });
        clickPreview(fixture);
        QVERIFY(freeDuringPreview);
        QVERIFY(fixture.label("lblProgressIndicator").startsWith(kFirstLine));
    }
};

QTEST_MAIN(TestPreviewButton)
#include "tst_previewbutton.moc"
