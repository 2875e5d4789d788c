#include <QtTest>
#include <memory>

#include "BrowserProfileFixtures.h"
#include "TestWorld.h"
#include "browser/ChromiumPreferences.h"
#include "browser/FirefoxPrefs.h"
#include "browser/HomePageBrowsers.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"
#include "registry/SqliteRegistryStore.h"
#include "registry/StartPageProvider.h"

using namespace Registry;
namespace Fixtures = BrowserProfileFixtures;

namespace {

const QString kKeyRoot = "Software\\Microsoft\\Internet Explorer";
const QString kMain = kKeyRoot + "\\Main";

QByteArray chromiumSettings(const QString& homePage) {
    return homePage.isEmpty() ? QByteArray("{\"profile\":{\"name\":\"Person 1\"}}")
                              : "{\"homepage\":\"" + homePage.toUtf8() + "\"}";
}

}  // namespace

// The registry's start page as the browsers' home page, through the store the program uses.
class TestStartPageProvider : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    QList<BrowserProfile> m_profiles;
    std::unique_ptr<HomePageBrowsers> m_browsers;
    std::unique_ptr<StartPageProvider> m_provider;
    std::unique_ptr<SqliteRegistryStore> m_store;
    std::unique_ptr<ProviderRegistryStore> m_registry;

    RegistryRoutines routines() {
        RegistryRoutines routines(*m_registry, m_world->environment());
        routines.setHKEY(HKEY_CURRENT_USER);
        routines.setKeyRoot(kKeyRoot);
        routines.setSubkey("Main");
        return routines;
    }
    void setStartPage(const QString& url) {
        SetRegistryString(*m_registry, HKEY_CURRENT_USER, kKeyRoot, "Main", "Start Page", url);
    }
    // A second Chromium-family browser, so that profiles of one kind can differ.
    BrowserProfile brave(const QByteArray& preferences) {
        return Fixtures::chromium(*m_world, preferences, "BraveSoftware/Brave-Browser");
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        m_profiles.clear();
        m_browsers = std::make_unique<HomePageBrowsers>([this] { return m_profiles; });
        m_provider = std::make_unique<StartPageProvider>(KeyProvider::Key{HKEY_CURRENT_USER, kMain},
                                                         *m_browsers);
        m_store = std::make_unique<SqliteRegistryStore>(m_world->programFile("registry.db"));
        m_registry = std::make_unique<ProviderRegistryStore>(
            *m_store, std::vector<KeyProvider*>{m_provider.get()});
    }
    void cleanup() {
        m_registry.reset();
        m_store.reset();
        m_provider.reset();
        m_browsers.reset();
        m_world.reset();
    }

    void readsTheFirstDefaultProfileWithAPage_data() {
        QTest::addColumn<QStringList>("pages");  // in the order found; "*" marks a default
        QTest::addColumn<QVariant>("startPage");
        QTest::newRow("the default before another")
            << QStringList{"https://other.example/", "*https://default.example/"}
            << QVariant("https://default.example/");
        QTest::newRow("a default without a page is passed over")
            << QStringList{"*", "https://other.example/"} << QVariant("https://other.example/");
        QTest::newRow("the first default in the order given")
            << QStringList{"*https://first.example/", "*https://second.example/"}
            << QVariant("https://first.example/");
        QTest::newRow("no page anywhere") << QStringList{"", "*"} << QVariant("none");
    }
    void readsTheFirstDefaultProfileWithAPage() {
        QFETCH(QStringList, pages);
        QFETCH(QVariant, startPage);
        for (int i = 0; i < pages.size(); ++i) {
            const bool isDefault = pages[i].startsWith('*');
            const QString page = isDefault ? pages[i].mid(1) : pages[i];
            BrowserProfile profile = Fixtures::chromium(*m_world, chromiumSettings(page),
                                                        "browser" + QString::number(i));
            profile.isDefault = isDefault;
            m_profiles << profile;
        }
        QVERIFY(routines().KeyExists());
        QCOMPARE(routines().GetRegistryValue("Start Page", "none"), startPage);
    }

    void firefoxPageComesFromUserJsOverPrefsJs() {
        m_profiles << Fixtures::firefox(
            *m_world, "user_pref(\"browser.startup.homepage\", \"https://user.example/\");\n");
        m_world->writeFile(
            "home/.mozilla/firefox/a1b2.default/prefs.js",
            "user_pref(\"browser.startup.homepage\", \"https://prefs.example/\");\n");
        QCOMPARE(routines().GetRegistryValue("Start Page"), QVariant("https://user.example/"));
    }

    void writingSetsEveryProfileButARunningChromium() {
        const BrowserProfile running = Fixtures::chromium(*m_world, chromiumSettings("https://a/"));
        const BrowserProfile idle = brave(chromiumSettings(""));
        const BrowserProfile firefox = Fixtures::firefox(*m_world, "user_pref(\"a.b\", 1);\n");
        // A profile folder without settings (a cache left behind) is passed over.
        BrowserProfile leftover = idle;
        leftover.folder = idle.lockFolder + "/Profile 3";
        m_profiles << running << leftover << idle << firefox;
        QVERIFY(Fixtures::lockChromium(running));
        const QByteArray runningSettings = m_world->readFile("config/chromium/Default/Preferences");

        setStartPage("https://mine.example/");
        QVERIFY(ChromiumPreferences(idle).opensAtStart("https://mine.example/"));
        QVERIFY(FirefoxPrefs(firefox.folder).opensAtStart("https://mine.example/"));
        QCOMPARE(m_world->readFile("home/.mozilla/firefox/a1b2.default/user.js").left(21),
                 QByteArray("user_pref(\"a.b\", 1);\n"));
        QCOMPARE(m_world->readFile("config/chromium/Default/Preferences"), runningSettings);
        const std::optional<QList<HomePageWrite>> writes = m_browsers->takeLastWrite();
        QVERIFY(writes);
        QCOMPARE(writes->size(), 3);
        QCOMPARE((*writes)[0].browser, QString("Chromium"));
        QCOMPARE((*writes)[0].outcome, StoreOutcome::BrowserRunning);
        QCOMPARE((*writes)[1].browser, QString("Brave"));
        QCOMPARE((*writes)[1].outcome, StoreOutcome::Changed);
        QCOMPARE((*writes)[2].browser, QString("Firefox"));
        QCOMPARE((*writes)[2].outcome, StoreOutcome::Changed);
        QVERIFY(!m_browsers->takeLastWrite());
        // Nothing of it in the private store.
        Handle key = 0;
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, kMain, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

        // Once the browser is closed, the next write reaches it.
        QVERIFY(Fixtures::unlockChromium(running));
        setStartPage("https://mine.example/");
        QVERIFY(ChromiumPreferences(running).opensAtStart("https://mine.example/"));
        QCOMPARE(routines().GetRegistryValue("Start Page"), QVariant("https://mine.example/"));
    }

    void otherValuesStayInThePrivateStore() {
        m_profiles << Fixtures::firefox(*m_world);
        QVERIFY(routines().SetRegistryValue("Search Page", "https://search.example/", REG_SZ));
        QCOMPARE(routines().GetRegistryValue("Search Page"), QVariant("https://search.example/"));
        Handle key = 0;
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, kMain, KEY_READ, &key), ERROR_SUCCESS);
        m_store->closeKey(key);
        QCOMPARE(m_world->readFile("home/.mozilla/firefox/a1b2.default/user.js"), QByteArray());
        // The browsers' page is set, never deleted.
        QCOMPARE(routines().DeleteValue("Search Page"), int(ERROR_SUCCESS));
        setStartPage("https://mine.example/");
        QCOMPARE(routines().DeleteValue("Start Page"), int(ERROR_ACCESS_DENIED));
        QCOMPARE(routines().GetRegistryValue("Start Page"), QVariant("https://mine.example/"));
    }

    void withoutProfilesTheKeyIsThePrivateStores() {
        QVERIFY(!routines().KeyExists());
        setStartPage("https://mine.example/");
        QVERIFY(!routines().KeyExists());  // the helper creates no key
        QVERIFY(!m_browsers->takeLastWrite());

        QCOMPARE(routines().CreateKey(), QString("0"));
        setStartPage("https://mine.example/");
        QCOMPARE(routines().GetRegistryValue("Start Page"), QVariant("https://mine.example/"));
        const std::optional<QList<HomePageWrite>> none = m_browsers->takeLastWrite();
        QVERIFY(none && none->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartPageProvider)
#include "tst_startpageprovider.moc"
