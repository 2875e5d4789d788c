#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "BrowserProfileFixtures.h"
#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "browser/ChromiumPreferences.h"
#include "browser/FirefoxPrefs.h"
#include "browser/LeftAloneStores.h"
#include "homepage/HomePageGuard.h"
#include "homepage/HomePageView.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;
namespace Fixtures = BrowserProfileFixtures;

namespace {

class FakeView : public HomePageView {
  public:
    QString homeUrlText() const override { return text; }
    void setHomeUrlText(const QString& newText) override { text = newText; }
    void focusHomeUrl() override { ++focused; }
    QString text;
    int focused = 0;
};

const QString kMain = "Software\\Microsoft\\Internet Explorer\\Main";
const QString kStartPage = "Start Page";
const QString kHomePage = "https://start.example/";
const QString kHijacker = "https://hijack.example/";

}  // namespace

class TestHomePageGuard : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<SqliteRegistryStore> m_store;
    ScriptedDialogs m_dialogs;
    FakeView m_view;
    FakeHomePageWrites m_browserWrites;

    std::unique_ptr<HomePageGuard> makeGuard() {
        return std::make_unique<HomePageGuard>(m_world->paths(), *m_store, m_dialogs, m_view,
                                               m_browserWrites);
    }
    QString homePageFile() const { return m_world->programFile("HomePage.txt"); }
    QByteArray fileContent() const { return m_world->readFile("program/HomePage.txt"); }

    void createMainKey() {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, kMain, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        m_store->closeKey(key);
    }
    // Sets the browser's start page as another program would.
    void setStartPage(const QString& page) {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, kMain, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(key, kStartPage, REG_SZ, textData(page)), ERROR_SUCCESS);
        m_store->closeKey(key);
    }
    // The start page's data, or a null array when the key or the value is missing.
    QByteArray startPageData() {
        Handle key = 0;
        if (m_store->openKey(HKEY_CURRENT_USER, kMain, KEY_READ, &key) != ERROR_SUCCESS)
            return QByteArray();
        RegistryValue value;
        const Result result = m_store->queryValue(key, kStartPage, AnyRoom, &value);
        m_store->closeKey(key);
        return result == ERROR_SUCCESS ? value.data : QByteArray();
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        QVERIFY(m_world->isValid());
        m_store = std::make_unique<SqliteRegistryStore>(m_world->programFile("registry.db"));
        QVERIFY(m_store->isOpen());
        m_dialogs = ScriptedDialogs();
        m_view = FakeView();
        m_browserWrites = FakeHomePageWrites();
    }
    void cleanup() {
        m_store.reset();
        m_world.reset();
    }

    void firstRunGuardsTheBrowsersPage() {
        setStartPage(kHomePage);
        QVERIFY(!QFile::exists(homePageFile()));
        auto guard = makeGuard();

        guard->refresh();
        QVERIFY(QFile::exists(homePageFile()));
        QCOMPARE(fileContent(), QByteArray());
        QCOMPARE(m_view.text, kHomePage);

        setStartPage(kHijacker);
        guard->tick();
        QCOMPARE(startPageData(), textData(kHomePage));
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    void savedAddressIsRestoredByTheNextTick() {
        setStartPage(kHomePage);
        auto guard = makeGuard();
        guard->refresh();

        m_view.text = "https://mine.example/";
        guard->save();
        QCOMPARE(fileContent(), QByteArray("https://mine.example/"));
        QCOMPARE(startPageData(), textData("https://mine.example/"));
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown()[0].text, QString("Home Page URL Has been Set"));
        QCOMPARE(m_dialogs.shown()[0].title, QString("Dorvane"));
        QCOMPARE(m_dialogs.shown()[0].icon, DialogIcon::Information);

        setStartPage(kHijacker);
        m_view.text = "typed but not saved";
        guard->tick();
        QCOMPARE(startPageData(), textData("https://mine.example/"));
        QCOMPARE(m_view.text, QString("typed but not saved"));

        // The saved address outlives the program.
        setStartPage(kHijacker);
        auto restarted = makeGuard();
        restarted->refresh();
        QCOMPARE(m_view.text, QString("https://mine.example/"));
        restarted->tick();
        QCOMPARE(startPageData(), textData("https://mine.example/"));
    }

    void saveTellsWhatTheBrowsersDid_data() {
        QTest::addColumn<QList<HomePageWrite>>("writes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<DialogIcon>("icon");
        const HomePageWrite firefox{"Firefox", StoreOutcome::Changed};
        const HomePageWrite chromium{"Chromium", StoreOutcome::Changed};
        const HomePageWrite chromiumRuns{"Chromium", StoreOutcome::BrowserRunning};
        const HomePageWrite braveRuns{"Brave", StoreOutcome::BrowserRunning};
        const HomePageWrite firefoxFails{"Firefox", StoreOutcome::Failed};
        const QString set = "Home Page URL Has been Set";
        QTest::newRow("one browser took it")
            << QList<HomePageWrite>{firefox} << set << DialogIcon::Information;
        QTest::newRow("every browser took it")
            << QList<HomePageWrite>{chromium, firefox} << set << DialogIcon::Information;
        QTest::newRow("one took it, one runs")
            << QList<HomePageWrite>{chromiumRuns, firefox}
            << set + "\n\nThe home page will be set in Chromium once it is closed."
            << DialogIcon::Information;
        QTest::newRow("all run")
            << QList<HomePageWrite>{chromiumRuns, braveRuns}
            << "The home page will be set in Chromium and Brave once they are closed."
            << DialogIcon::Information;
        QTest::newRow("one runs, one fails")
            << QList<HomePageWrite>{chromiumRuns, firefoxFails}
            << "The home page will be set in Chromium once it is closed.\n\nThe home page could "
               "not be set in Firefox."
            << DialogIcon::Warning;
        QTest::newRow("no browser profile")
            << QList<HomePageWrite>{}
            << "No web browser profile was found, so no browser's home page was changed. The "
               "address is guarded and will be set in the browsers once they have a profile."
            << DialogIcon::Warning;
    }
    void saveTellsWhatTheBrowsersDid() {
        QFETCH(QList<HomePageWrite>, writes);
        QFETCH(QString, text);
        QFETCH(DialogIcon, icon);
        m_browserWrites.outcome = writes;
        auto guard = makeGuard();
        m_view.text = "https://mine.example/";
        guard->save();
        QCOMPARE(m_dialogs.texts(), QStringList{text});
        QCOMPARE(m_dialogs.shown()[0].icon, icon);
        QCOMPARE(fileContent(), QByteArray("https://mine.example/"));
    }

    // The guard over the registry the program builds, on browser profiles laid out in the
    // world: Save reaches them, waits for the running one, and the tick restores each.
    void guardsTheBrowsersProfiles() {
        const BrowserProfile chromium =
            Fixtures::chromium(*m_world, "{\"homepage\":\"https://a/\"}");
        const BrowserProfile firefox = Fixtures::firefox(*m_world);
        QVERIFY(Fixtures::lockChromium(chromium));
        LeftAloneStores leftAlone;
        DesktopKeyProviders providers(m_world->paths(), leftAlone);
        ProviderRegistryStore registry(*m_store, providers.all());
        HomePageGuard guard(m_world->paths(), registry, m_dialogs, m_view,
                            providers.homePageWrites());
        guard.refresh();
        QCOMPARE(m_view.text, QString("https://a/"));

        m_view.text = "https://mine.example/";
        guard.save();
        QCOMPARE(m_dialogs.texts(),
                 QStringList{"Home Page URL Has been Set\n\nThe home page will be set in "
                             "Chromium once it is closed."});
        QVERIFY(FirefoxPrefs(firefox.folder).opensAtStart("https://mine.example/"));
        QVERIFY(!ChromiumPreferences(chromium).opensAtStart("https://mine.example/"));
        guard.tick();
        QVERIFY(!ChromiumPreferences(chromium).opensAtStart("https://mine.example/"));

        // Closed: the next tick sets it; changed behind the guard's back: the next tick again.
        QVERIFY(Fixtures::unlockChromium(chromium));
        guard.tick();
        QVERIFY(ChromiumPreferences(chromium).opensAtStart("https://mine.example/"));
        m_world->writeFile("config/chromium/Default/Preferences",
                           "{\"homepage\":\"https://hijack.example/\",\"x\":1}");
        m_world->writeFile(
            "home/.mozilla/firefox/a1b2.default/user.js",
            "user_pref(\"browser.startup.homepage\", \"https://hijack.example/\");\n");
        guard.tick();
        QVERIFY(ChromiumPreferences(chromium).opensAtStart("https://mine.example/"));
        QVERIFY(FirefoxPrefs(firefox.folder).opensAtStart("https://mine.example/"));
        QCOMPARE(m_dialogs.texts().size(), 1);
    }

    // Nothing saved: the page found in the default profile is guarded, but writing it would
    // also set it, and opening it at start, in every profile; that waits until the page is
    // changed behind the guard's back.
    void foundPageIsWrittenOnlyOnceChanged() {
        const QByteArray found =
            "{\"homepage\":\"https://a/\",\"session\":{\"restore_on_startup\":1}}";
        const BrowserProfile chromium = Fixtures::chromium(*m_world, found);
        const BrowserProfile firefox = Fixtures::firefox(*m_world);
        LeftAloneStores leftAlone;
        DesktopKeyProviders providers(m_world->paths(), leftAlone);
        ProviderRegistryStore registry(*m_store, providers.all());
        HomePageGuard guard(m_world->paths(), registry, m_dialogs, m_view,
                            providers.homePageWrites());
        guard.refresh();
        QCOMPARE(guard.sGuardedHomeUrl(), QString("https://a/"));

        guard.tick();
        QCOMPARE(m_world->readFile("config/chromium/Default/Preferences"), found);
        QVERIFY(!QFile::exists(firefox.folder + "/user.js"));

        m_world->writeFile("config/chromium/Default/Preferences",
                           "{\"homepage\":\"https://hijack.example/\"}");
        guard.tick();
        QVERIFY(ChromiumPreferences(chromium).opensAtStart("https://a/"));
        QVERIFY(m_dialogs.texts().isEmpty());
    }

    void saveWithoutBrowsersSaysSo() {
        LeftAloneStores leftAlone;
        DesktopKeyProviders providers(m_world->paths(), leftAlone);
        ProviderRegistryStore registry(*m_store, providers.all());
        HomePageGuard guard(m_world->paths(), registry, m_dialogs, m_view,
                            providers.homePageWrites());
        m_view.text = "https://mine.example/";
        guard.save();
        QCOMPARE(m_dialogs.texts().size(), 1);
        QVERIFY(m_dialogs.texts()[0].startsWith("No web browser profile was found"));
        QCOMPARE(fileContent(), QByteArray("https://mine.example/"));
    }

    void saveStoresTheTextAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("blanks around") << " https://mine.example/ ";
        QTest::newRow("not an address") << "my page";
    }
    void saveStoresTheTextAsTyped() {
        QFETCH(QString, typed);
        setStartPage(kHomePage);
        auto guard = makeGuard();
        m_view.text = typed;
        guard->save();
        QCOMPARE(fileContent(), typed.toUtf8());
        setStartPage(kHijacker);
        guard->tick();
        QCOMPARE(startPageData(), textData(typed));
    }

    void useBlankChangesOnlyTheBoxUntilSaved() {
        setStartPage(kHomePage);
        auto guard = makeGuard();
        guard->refresh();
        guard->useBlank();
        QCOMPARE(m_view.text, QString("about:blank"));
        guard->tick();
        QCOMPARE(startPageData(), textData(kHomePage));
        QCOMPARE(fileContent(), QByteArray());

        guard->save();
        QCOMPARE(startPageData(), textData("about:blank"));
        QCOMPARE(fileContent(), QByteArray("about:blank"));
    }

    void emptyBoxAsksForAnAddress() {
        setStartPage(kHomePage);
        auto guard = makeGuard();
        guard->save();
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown()[0].text, QString("Please specify Home Page URL"));
        QCOMPARE(m_dialogs.shown()[0].title, QString("Dorvane"));
        QCOMPARE(m_dialogs.shown()[0].icon, DialogIcon::Critical);
        QCOMPARE(m_view.focused, 1);
        QVERIFY(!QFile::exists(homePageFile()));
        QCOMPARE(startPageData(), textData(kHomePage));
    }

    void fileReadRules_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray() << kHomePage;
        QTest::newRow("empty first line") << QByteArray("\nhttps://b.example/") << kHomePage;
        QTest::newRow("empty first line, CR LF")
            << QByteArray("\r\nhttps://b.example/") << kHomePage;
        QTest::newRow("one line") << QByteArray("https://a.example/") << "https://a.example/";
        QTest::newRow("one line and its end")
            << QByteArray("https://a.example/\r\n") << "https://a.example/";
        QTest::newRow("two lines")
            << QByteArray("https://a.example/\nhttps://b.example/") << "https://b.example/";
        QTest::newRow("two lines, CR LF")
            << QByteArray("https://a.example/\r\nhttps://b.example/") << "https://b.example/";
        QTest::newRow("a line and an empty line")
            << QByteArray("https://a.example/\n\nhttps://b.example/") << "https://a.example/";
        QTest::newRow("a line and an empty line, CR LF")
            << QByteArray("https://a.example/\r\n\r\nhttps://b.example/") << "https://a.example/";
        QTest::newRow("UTF-8") << QByteArray("https://b\xC3\xBC\x63her.example/")
                               << QString::fromUtf8("https://b\xC3\xBC\x63her.example/");
    }
    void fileReadRules() {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        setStartPage(kHomePage);
        m_world->writeFile("program/HomePage.txt", content);
        auto guard = makeGuard();
        guard->refresh();
        QCOMPARE(m_view.text, shown);
        QCOMPARE(guard->sGuardedHomeUrl(), shown);
        QCOMPARE(fileContent(), content);  // reading never rewrites the file
    }

    void withoutAnyAddressNothingIsEnforced_data() {
        QTest::addColumn<bool>("keyExists");
        QTest::newRow("no key") << false;
        QTest::newRow("no value") << true;
    }
    void withoutAnyAddressNothingIsEnforced() {
        QFETCH(bool, keyExists);
        if (keyExists)
            createMainKey();
        auto guard = makeGuard();
        guard->refresh();
        QCOMPARE(m_view.text, QString());
        guard->tick();
        QVERIFY(startPageData().isNull());
        QCOMPARE(guard->sGuardedHomeUrl(), QString());

        // Once the browser has a start page, the next tick takes it over and keeps it.
        setStartPage(kHomePage);
        guard->tick();
        setStartPage(kHijacker);
        guard->tick();
        QCOMPARE(startPageData(), textData(kHomePage));
    }

    void unusableFileLeavesTheRegistryToGuard_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("no read permission") << "unreadable";
    }
    void unusableFileLeavesTheRegistryToGuard() {
        // Something where the file should be that can be neither read nor replaced; a pipe
        // must not be waited on.
        QFETCH(QString, kind);
        const QByteArray native = QFile::encodeName(homePageFile());
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(homePageFile()));
        } else if (kind == "fifo") {
            QVERIFY(QDir().mkpath(m_world->programFolder()));
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else {
            if (::geteuid() == 0)
                QSKIP("root reads files without read permission; run unprivileged");
            m_world->writeFile("program/HomePage.txt", "https://old.example/");
            QCOMPARE(::chmod(native.constData(), 0200), 0);
        }
        struct stat before {};
        QCOMPARE(::lstat(native.constData(), &before), 0);
        setStartPage(kHomePage);
        auto guard = makeGuard();
        guard->refresh();
        QCOMPARE(m_view.text, kHomePage);
        // Told once, not at every opening of the panel, and never by the timer.
        QCOMPARE(m_dialogs.shown().size(), 1);
        QVERIFY(m_dialogs.shown()[0].text.startsWith("HomePage.txt could not be read"));
        QCOMPARE(m_dialogs.shown()[0].icon, DialogIcon::Warning);
        guard->refresh();
        guard->tick();
        QCOMPARE(m_dialogs.shown().size(), 1);

        m_view.text = "https://mine.example/";
        guard->save();
        QCOMPARE(startPageData(), textData("https://mine.example/"));
        QCOMPARE(m_dialogs.shown().size(), 2);
        QVERIFY(
            m_dialogs.shown()[1].text.startsWith("The home page is set, but it could not be "
                                                 "saved for the next start: "));
        setStartPage(kHijacker);
        guard->tick();
        QCOMPARE(startPageData(), textData("https://mine.example/"));

        struct stat after {};
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (kind == "unreadable") {
            ::chmod(native.constData(), 0600);
            QCOMPARE(fileContent(), QByteArray("https://old.example/"));
        }
    }

    void saveNeverReplacesALink() {
        // Even the friendliest link, to the user's own file in the program folder, stays a link
        // and its target is not written.
        m_world->writeFile("program/mine.txt", "https://a.example/");
        QVERIFY(QFile::link(m_world->programFile("mine.txt"), homePageFile()));
        setStartPage(kHomePage);
        auto guard = makeGuard();
        guard->refresh();
        QCOMPARE(m_view.text, QString("https://a.example/"));

        m_view.text = "https://mine.example/";
        guard->save();
        QCOMPARE(m_dialogs.texts().size(), 1);
        QVERIFY(m_dialogs.texts()[0].contains("symbolic link"));
        QCOMPARE(m_dialogs.shown()[0].icon, DialogIcon::Warning);
        QCOMPARE(QFileInfo(homePageFile()).symLinkTarget(), m_world->programFile("mine.txt"));
        QCOMPARE(m_world->readFile("program/mine.txt"), QByteArray("https://a.example/"));
        // The address is still guarded for this run.
        QCOMPARE(startPageData(), textData("https://mine.example/"));
        QCOMPARE(guard->sGuardedHomeUrl(), QString("https://mine.example/"));
    }
};

QTEST_GUILESS_MAIN(TestHomePageGuard)
#include "tst_homepageguard.moc"
