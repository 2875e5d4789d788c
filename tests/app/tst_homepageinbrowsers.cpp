#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include <unistd.h>

#include "HeadlessBrowser.h"
#include "KeptFiles.h"
#include "LoopbackSite.h"
#include "WindowFixture.h"
#include "browser/ChromiumPreferences.h"
#include "browser/ChromiumProcess.h"
#include "browser/DevToolsClient.h"
#include "browser/DevToolsPipe.h"
#include "browser/FirefoxPrefs.h"

namespace {

// Starts Chromium on the user-data folder without an address and answers the address of the first
// page it opens (empty when none came), then, once loaded() or after a while, closes it the normal
// way.
QString firstPageOfChromium(const QString& userDataFolder, const std::function<bool()>& loaded) {
    QStringList arguments{"--headless=new", "--no-first-run", "--disable-gpu",
                          "--remote-debugging-pipe", "--user-data-dir=" + userDataFolder};
    if (::geteuid() == 0)
        arguments.prepend("--no-sandbox");  // Chromium's sandbox refuses root
    ChromiumProcess process;
    DevToolsPipe* pipe =
        process.start(HeadlessBrowser::program(HeadlessBrowser::Kind::Chromium), arguments);
    if (pipe == nullptr)
        return QString();
    DevToolsClient client(pipe);
    QString url;
    const QDeadlineTimer deadline(60'000);
    while (url.isEmpty() && !deadline.hasExpired() && client.isConnected()) {
        bool answered = false;
        client.call(
            "Target.getTargets", {}, {}, [&](const QJsonObject& result, const QJsonObject&) {
                answered = true;
                for (const QJsonValue& target : result.value("targetInfos").toArray()) {
                    const QJsonObject info = target.toObject();
                    if (info.value("type") == "page" && info.value("url") != "about:blank" &&
                        !info.value("url").toString().isEmpty())
                        url = info.value("url").toString();
                }
            });
        const QDeadlineTimer answer(10'000);
        while (!answered && client.isConnected() && !answer.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (url.isEmpty())
            QTest::qWait(200);
    }
    // The caller checks loaded() itself.
    static_cast<void>(QTest::qWaitFor(loaded, 20'000));
    client.call("Browser.close");
    client.waitUntilDisconnected(QDeadlineTimer(30'000));
    if (!process.waitForEnd(QDeadlineTimer(30'000)))
        process.terminate(5'000);
    delete pipe;
    return url;
}

}  // namespace

// The home page saved in the window, as the real browsers of the machine take it.
class TestHomePageInBrowsers : public QObject {
    Q_OBJECT

    LoopbackSite site;

    static void save(WindowFixture& fixture, const QString& url) {
        fixture.window->showGroup(SideBarGroup::General);
        fixture.click("OBarButtons(14)");
        fixture.find<QLineEdit>("txtHomeURL")->setText(url);
        fixture.find<LabelButton>("lblSave")->click();
    }
    static void tick(WindowFixture& fixture) {
        QVERIFY(QMetaObject::invokeMethod(fixture.find<QTimer>("TimerSetIEHomePage"), "timeout"));
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(site.isListening());
        site.serveByDefault("text/html", "<html><body>a page</body></html>");
    }

    void chromiumOpensTheGuardedPageAtStart() {
        if (HeadlessBrowser::program(HeadlessBrowser::Kind::Chromium).isEmpty())
            QSKIP("Chromium is not installed (scripts/install-deps.sh installs it)");
        WindowFixture fixture(WindowFixture::BrowserStores::Fake,
                              WindowFixture::DesktopLists::OfTheWorld);
        HeadlessBrowser browser(HeadlessBrowser::Kind::Chromium, fixture.world.environment());
        QVERIFY(browser.createProfile());
        QVERIFY(browser.visit(site.url("127.0.0.1", "/first")));

        fixture.writePmIni(kKeptPmIni);
        fixture.start();
        const QString guarded = site.url("127.0.0.1", "/guarded");
        save(fixture, guarded);
        QCOMPARE(fixture.dialogs.texts().join(" | "), QString("Home Page URL Has been Set"));

        const QString userData = fixture.world.configHome() + "/chromium";
        site.clearRequests();
        const auto loaded = [this] { return site.wasRequested("/guarded"); };
        QCOMPARE(firstPageOfChromium(userData, loaded), guarded);
        QVERIFY(loaded());
        // Chromium kept the edited settings through its own start and exit.
        BrowserProfile profile;
        profile.kind = BrowserKind::Chromium;
        profile.lockFolder = userData;
        profile.folder = userData + "/Default";
        QVERIFY(ChromiumPreferences(profile).opensAtStart(guarded));

        // Changed behind the guard's back: the next tick puts it back.
        fixture.world.writeFile("config/chromium/Default/Preferences",
                                "{\"homepage\":\"https://hijack.example/\","
                                "\"session\":{\"restore_on_startup\":5}}");
        tick(fixture);
        QVERIFY(ChromiumPreferences(profile).opensAtStart(guarded));
        site.clearRequests();
        QCOMPARE(firstPageOfChromium(userData, loaded), guarded);
        QVERIFY(loaded());
    }

    void firefoxKeepsTheGuardedPageInItsOwnPrefs() {
        if (HeadlessBrowser::program(HeadlessBrowser::Kind::Firefox).isEmpty())
            QSKIP("Firefox ESR is not installed (scripts/install-deps.sh installs it)");
        WindowFixture fixture(WindowFixture::BrowserStores::Fake,
                              WindowFixture::DesktopLists::OfTheWorld);
        HeadlessBrowser browser(HeadlessBrowser::Kind::Firefox, fixture.world.environment());
        QVERIFY(browser.createProfile());
        QVERIFY(browser.visit(site.url("127.0.0.1", "/first")));

        fixture.writePmIni(kKeptPmIni);
        fixture.start();
        // Quotes and backslashes survive both Firefox's reading of user.js and its writing of
        // prefs.js.
        const QString guarded = site.url("127.0.0.1", "/guarded?q=\"a\\\"b\\\\c\"");
        save(fixture, guarded);
        QCOMPARE(fixture.dialogs.texts().join(" | "), QString("Home Page URL Has been Set"));

        QVERIFY(browser.visit(site.url("127.0.0.1", "/second")));
        const QString profile = fixture.world.configHome() + "/mozilla/firefox/test.profile";
        const QByteArray prefs =
            fixture.world.readFile("config/mozilla/firefox/test.profile/prefs.js");
        QCOMPARE(FirefoxPrefs::userPref(prefs, "browser.startup.homepage"), QVariant(guarded));

        // Changed behind the guard's back: the next tick puts it back.
        fixture.world.writeFile("config/mozilla/firefox/test.profile/user.js",
                                "user_pref(\"browser.startup.page\", 3);\n");
        tick(fixture);
        QVERIFY(FirefoxPrefs(profile).opensAtStart(guarded));
    }
};

QTEST_MAIN(TestHomePageInBrowsers)
#include "tst_homepageinbrowsers.moc"
