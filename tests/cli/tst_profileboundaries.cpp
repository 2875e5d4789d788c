#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "../browser/UrlCacheFixtures.h"
#include "BrowserStoreFixtures.h"
#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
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

using namespace fixtures;

namespace {

class TextView : public HomePageView {
  public:
    QString homeUrlText() const override { return text; }
    void setHomeUrlText(const QString& newText) override { text = newText; }
    void focusHomeUrl() override {}
    QString text;
};

const QString kHomePage = QStringLiteral("https://mine.example/");
const QString kCacheEntry =
    QStringLiteral("cache2/entries/0123456789ABCDEF0123456789ABCDEF01234567");

// Where the clean and the home page may change things: the program's own folders and the two
// real profiles.
const QStringList kMayChange = {"program/", "runtime/", "elsewhere/real/",
                                "config/chromium/Default/"};

QMap<QString, QByteArray> outsideRealProfiles(const TestWorld& world) {
    QMap<QString, QByteArray> files = world.files();
    for (auto file = files.begin(); file != files.end();) {
        const bool mayChange =
            std::any_of(kMayChange.begin(), kMayChange.end(),
                        [&](const QString& p) { return file.key().startsWith(p); });
        file = mayChange ? files.erase(file) : std::next(file);
    }
    return files;
}

}  // namespace

// Browser profile lists that name folders which are not real profiles of the browser, or lie
// outside the sandbox of the browser that wrote them: a clean of every browser category and a
// home page saved change nothing in them and create nothing anywhere else, while the real
// profiles beside them are cleaned.
class TestProfileBoundaries : public QObject {
    Q_OBJECT

    LoopbackSite m_site;
    TestWorld m_fixtures;
    QString m_firefox;  // a profile Firefox filled: visits, typed addresses, form entries

    // A copy of the filled profile at the world's relative folder, with a cache entry.
    void copyProfile(const TestWorld& world, const QString& folder, bool withOwnFiles = true) {
        QVERIFY(BrowserStoreFixtures::copyFolder(m_firefox, world.path(folder)));
        world.writeFile(folder + '/' + kCacheEntry, firefoxEntry(":https://cached.test/"));
        if (!withOwnFiles) {
            QVERIFY(QFile::remove(world.path(folder + "/times.json")));
            QFile::remove(world.path(folder + "/prefs.js"));
        }
    }

    static void writeList(const TestWorld& world, const QString& root, const QStringList& paths) {
        QByteArray ini = "[General]\nStartWithLastProfile=1\n";
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const bool absolute = QDir::isAbsolutePath(paths[i]);
            ini += "\n[Profile" + QByteArray::number(i) + "]\nName=p" + QByteArray::number(i) +
                   "\nIsRelative=" + (absolute ? "0" : "1") + "\nPath=" + paths[i].toUtf8() +
                   (i == 0 ? "\nDefault=1\n" : "\n");
        }
        world.writeFile(root + "/profiles.ini", ini);
    }

    static int runCli(const TestWorld& world, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(world.environment());
        process.setWorkingDirectory(world.root());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(qEnvironmentVariable("DORVANE_CLI_BINARY"), arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
                   ? process.exitCode()
                   : -1;
    }

  private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(qEnvironmentVariable("DORVANE_CLI_BINARY")),
                 "DORVANE_CLI_BINARY is not set");
        if (HeadlessBrowser::program(HeadlessBrowser::Kind::Firefox).isEmpty())
            QSKIP("Firefox ESR is not installed: these tests need its real stores");
        QVERIFY(m_site.isListening());
        m_site.serveByDefault("text/html", "<html><body>a page</body></html>");
        HeadlessBrowser firefox(HeadlessBrowser::Kind::Firefox, m_fixtures.environment());
        QVERIFY(firefox.createProfile());
        const QString page = m_site.url("127.0.0.1", "/typed");
        QVERIFY(firefox.visit(page));
        m_firefox = m_fixtures.path("config/mozilla/firefox/test.profile");
        QVERIFY(BrowserStoreFixtures::markTyped(m_firefox + "/places.sqlite", {page}));
        QVERIFY(BrowserStoreFixtures::createFormHistory(m_firefox + "/formhistory.sqlite"));
        if (!QFile::exists(m_firefox + "/cookies.sqlite"))
            QVERIFY(createFirefoxCookies(m_firefox + "/cookies.sqlite", {{"a.test", "id", "/"}}));
        QVERIFY(QFile::exists(m_firefox + "/times.json"));
    }

    void nothingChangesOutsideRealProfiles() {
        TestWorld world;
        const QString root = world.root();
        // Firefox's own list: a real profile by its absolute path, the home folder, a folder
        // above it, a folder with Firefox's stores but none of its own files, one out of the
        // root by "..", and a link to a profile. (The root folder is named in discovery's tests
        // only: were it taken, a clean here would write into the machine's own root.)
        copyProfile(world, "elsewhere/real");
        copyProfile(world, "home");
        copyProfile(world, ".");
        copyProfile(world, "elsewhere/stores-only", false);
        copyProfile(world, "elsewhere/escaped");
        copyProfile(world, "elsewhere/link-target");
        QVERIFY(QFile::link("link-target", world.path("elsewhere/link")));
        writeList(world, "home/.mozilla/firefox",
                  {root + "/elsewhere/real", root + "/home", root, root + "/elsewhere/stores-only",
                   "../../../elsewhere/escaped", root + "/elsewhere/link"});
        // A Flatpak's and a Snap's lists naming real profiles outside their own folders.
        copyProfile(world, "home/Documents/flatpak");
        writeList(world, "home/.var/app/org.mozilla.firefox/.mozilla/firefox",
                  {root + "/home/Documents/flatpak"});
        copyProfile(world, "home/Documents/snap");
        writeList(world, "home/snap/firefox/common/.mozilla/firefox",
                  {root + "/home/Documents/snap"});
        // Chromium with its Local State a link: its real profile is cleaned, and a folder with a
        // cookie database but without Chromium's Preferences is none.
        world.writeFile(
            "elsewhere/Local State",
            R"({"profile":{"info_cache":{"NotAProfile":{}},"last_used":"NotAProfile"}})");
        QVERIFY(QDir().mkpath(world.path("config/chromium")));
        QVERIFY(QFile::link(world.path("elsewhere/Local State"),
                            world.path("config/chromium/Local State")));
        world.writeFile("config/chromium/Default/Preferences", "{}");
        QVERIFY(createChromiumCookies(world.path("config/chromium/Default/Cookies"),
                                      {{"a.test", "id", "/"}}));
        QVERIFY(createChromiumCookies(world.path("config/chromium/NotAProfile/Cookies"),
                                      {{"a.test", "id", "/"}}));
        const QMap<QString, QByteArray> before = outsideRealProfiles(world);

        const int cleanStatus = runCli(
            world, {"clean", "--category", "cache", "--category", "cookies", "--category",
                    "typed-urls", "--category", "visited-history", "--category", "auto-complete"});

        SqliteRegistryStore store(world.programFile("registry.db"));
        ScriptedDialogs dialogs;
        TextView view;
        LeftAloneStores leftAlone;
        DesktopKeyProviders providers(world.paths(), leftAlone);
        ProviderRegistryStore registry(store, providers.all());
        HomePageGuard guard(world.paths(), registry, dialogs, view, providers.homePageWrites());
        view.text = kHomePage;
        guard.save();
        QCOMPARE(dialogs.texts(), QStringList{"Home Page URL Has been Set"});

        const QMap<QString, QByteArray> after = outsideRealProfiles(world);
        QCOMPARE(after.keys(), before.keys());
        for (auto file = before.begin(); file != before.end(); ++file)
            QVERIFY2(after.value(file.key()) == file.value(), qPrintable(file.key()));

        // The real profiles were reached.
        const QString real = world.path("elsewhere/real");
        QVERIFY(FirefoxPrefs(real).opensAtStart(kHomePage));
        QVERIFY(world.readFile("elsewhere/real/user.js").contains("browser.formfill.enable"));
        QVERIFY(!QFile::exists(real + '/' + kCacheEntry));
        BrowserProfile chromium;
        chromium.kind = BrowserKind::Chromium;
        chromium.lockFolder = world.path("config/chromium");
        chromium.folder = chromium.lockFolder + "/Default";
        QVERIFY(ChromiumPreferences(chromium).opensAtStart(kHomePage));
        QCOMPARE(cookieRows(chromium.folder + "/Cookies", "SELECT host_key FROM cookies"),
                 QStringList());
        QCOMPARE(cleanStatus, 1);  // the Local State is named as left alone
    }
};

QTEST_MAIN(TestProfileBoundaries)
#include "tst_profileboundaries.moc"
