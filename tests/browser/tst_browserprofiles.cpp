#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "HeadlessBrowser.h"
#include "TestWorld.h"
#include "UrlCacheFixtures.h"
#include "browser/BrowserProfiles.h"
#include "browser/RunningBrowser.h"

using namespace fixtures;

Q_DECLARE_METATYPE(BrowserInstall)
Q_DECLARE_METATYPE(BrowserKind)

namespace {

// What Debian's chromium 156 writes, cut to what matters: two profiles, the second used last.
const QByteArray kLocalState =
    R"({"profile":{"info_cache":{"Default":{"active_time":1797512930.52424,)"
    R"("is_using_default_name":true,"name":"Your Chromium"},"Profile 1":{)"
    R"("active_time":1797512990.1,"name":"Person 1"}},"last_active_profiles":[],)"
    R"("last_used":"Profile 1","profiles_order":["Default","Profile 1"]}})";

// What Debian's firefox-esr 153 writes on its first start: an unused "default" profile marked
// Default=1, and the profile it uses named by its install section.
const QByteArray kProfilesIni =
    "[Profile1]\nName=default\nIsRelative=1\nPath=cdpx9cpe.default\n"
    "Default=1\n\n[Profile0]\nName=default-esr\nIsRelative=1\n"
    "Path=3jxjlkw6.default-esr\n\n[General]\nStartWithLastProfile=1\n"
    "Version=2\n\n[Install3B6073811A6ABF12]\n"
    "Default=3jxjlkw6.default-esr\nLocked=1\n";
const QByteArray kInstallsIni = "[3B6073811A6ABF12]\nDefault=3jxjlkw6.default-esr\nLocked=1\n";

const char* installName(BrowserInstall install) {
    switch (install) {
        case BrowserInstall::Native:
            return "native";
        case BrowserInstall::Snap:
            return "snap";
        case BrowserInstall::Flatpak:
            return "flatpak";
    }
    return "?";
}

// A profile for comparing: kind, install, folder, default mark, caches and databases, paths
// relative to the world.
QString describe(const BrowserProfile& profile, const QString& root) {
    QString text = profile.kind == BrowserKind::Chromium ? "chromium " : "firefox ";
    text += QString::fromLatin1(installName(profile.install)) + ' ' + profile.folder;
    if (profile.isDefault)
        text += " default";
    text += " | " + profile.cacheFolders.join(',') + " | " + profile.cookieDatabases.join(',');
    return text.replace(root + '/', QString());
}

QStringList describeAll(const QList<BrowserProfile>& profiles, const QString& root) {
    QStringList found;
    for (const BrowserProfile& profile : profiles)
        found << describe(profile, root);
    return found;
}

QProcessEnvironment environmentOf(const TestWorld& world) {
    QProcessEnvironment environment = world.environment();
    environment.remove("CHROME_CONFIG_HOME");
    return environment;
}

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    return QProcess::execute("cp", {"-a", from, to}) == 0;
}

QByteArray hostName() {
    char buffer[256] = {};
    gethostname(buffer, sizeof(buffer) - 1);
    return buffer;
}

// Where a package keeps a Chromium user-data folder and its caches, and a Firefox root (the
// folder of profiles.ini) and its caches; relative to the world.
struct Layout {
    QString userData;
    QString chromiumCache;
    QString firefoxRoot;
    QString firefoxCache;
};

}  // namespace

Q_DECLARE_METATYPE(Layout)

class BrowserProfilesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void layouts_data();
    void layouts();
    void realBrowsersInEveryLayout_data();
    void realBrowsersInEveryLayout();
    void chromiumWithoutList_data();
    void chromiumWithoutList();
    void profilesFound();
    void braveSnapRevisionsEachOnce();
    void linksOutAreNotFollowed();
    void runningByInstall_data();
    void runningByInstall();
    void defaultBrowserFirst_data();
    void defaultBrowserFirst();
    void onlyRealProfilesAreListed_data();
    void onlyRealProfilesAreListed();
    void localStateNotAFile_data();
    void localStateNotAFile();

  private:
    // A home laid out by the real browsers' first start: config/chromium, cache/chromium,
    // config/mozilla/firefox, cache/mozilla/firefox; empty when they are not installed.
    QTemporaryDir m_real;
    bool m_realChromium = false;
    bool m_realFirefox = false;
};

void BrowserProfilesTest::initTestCase() {
    const QString root = m_real.path();
    for (const char* folder : {"home", "config", "cache", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", root + "/home");
    environment.insert("XDG_CONFIG_HOME", root + "/config");
    environment.insert("XDG_CACHE_HOME", root + "/cache");
    environment.insert("XDG_RUNTIME_DIR", root + "/runtime");
    auto run = [&environment](const QString& program, const QStringList& arguments) {
        QProcess browser;
        browser.setProcessEnvironment(environment);
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.start(program, arguments);
        if (!browser.waitForFinished(120'000)) {
            browser.kill();
            browser.waitForFinished();
            return false;
        }
        return browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0;
    };
    const QString chromium = HeadlessBrowser::program(HeadlessBrowser::Kind::Chromium);
    if (!chromium.isEmpty()) {
        QStringList arguments{"--headless=new", "--no-first-run",
                              "--disable-gpu",  "--user-data-dir=" + root + "/config/chromium",
                              "--dump-dom",     "about:blank"};
        if (geteuid() == 0)
            arguments.prepend("--no-sandbox");
        m_realChromium = run(chromium, arguments);
    }
    const QString firefox = HeadlessBrowser::program(HeadlessBrowser::Kind::Firefox);
    if (!firefox.isEmpty())
        m_realFirefox =
            run(firefox, {"--headless", "--screenshot", root + "/runtime/shot.png", "about:blank"});
}

void BrowserProfilesTest::layouts_data() {
    QTest::addColumn<BrowserInstall>("install");
    QTest::addColumn<Layout>("layout");
    QTest::newRow("native, Firefox's legacy root")
        << BrowserInstall::Native
        << Layout{"config/chromium", "cache/chromium", "home/.mozilla/firefox",
                  "cache/mozilla/firefox"};
    QTest::newRow("native Chrome, Firefox's XDG root")
        << BrowserInstall::Native
        << Layout{"config/google-chrome", "cache/google-chrome", "config/mozilla/firefox",
                  "cache/mozilla/firefox"};
    QTest::newRow("snap") << BrowserInstall::Snap
                          << Layout{"home/snap/chromium/common/chromium",
                                    "home/snap/chromium/common/.cache/chromium",
                                    "home/snap/firefox/common/.mozilla/firefox",
                                    "home/snap/firefox/common/.cache/mozilla/firefox"};
    QTest::newRow("snap Brave") << BrowserInstall::Snap
                                << Layout{"home/snap/brave/512/.config/BraveSoftware/Brave-Browser",
                                          "home/snap/brave/512/.cache/BraveSoftware/Brave-Browser",
                                          {},
                                          {}};
    QTest::newRow("flatpak") << BrowserInstall::Flatpak
                             << Layout{"home/.var/app/org.chromium.Chromium/config/chromium",
                                       "home/.var/app/org.chromium.Chromium/cache/chromium",
                                       "home/.var/app/org.mozilla.firefox/.mozilla/firefox",
                                       "home/.var/app/org.mozilla.firefox/cache/mozilla/firefox"};
    QTest::newRow("flatpak Chrome, Firefox's XDG root")
        << BrowserInstall::Flatpak
        << Layout{"home/.var/app/com.google.Chrome/config/google-chrome",
                  "home/.var/app/com.google.Chrome/cache/google-chrome",
                  "home/.var/app/org.mozilla.firefox/config/mozilla/firefox",
                  "home/.var/app/org.mozilla.firefox/cache/mozilla/firefox"};
    QTest::newRow("flatpak Brave")
        << BrowserInstall::Flatpak
        << Layout{"home/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser",
                  "home/.var/app/com.brave.Browser/cache/BraveSoftware/Brave-Browser",
                  {},
                  {}};
}

void BrowserProfilesTest::layouts() {
    QFETCH(BrowserInstall, install);
    QFETCH(Layout, layout);
    TestWorld world;
    const QString udd = layout.userData;
    world.writeFile(udd + "/Local State", kLocalState);
    QVERIFY(createChromiumCookies(world.path(udd + "/Default/Cookies"), {}));
    world.writeFile(udd + "/Default/Preferences", "{}");
    QVERIFY(QDir().mkpath(world.path(layout.chromiumCache + "/Default/Cache/Cache_Data")));
    // Listed in Local State, though it holds neither cache nor cookies yet.
    world.writeFile(udd + "/Profile 1/Preferences", "{}");
    // Folders of the user-data folder that are no profile.
    world.writeFile(udd + "/Crash Reports/settings.dat", "x");
    QVERIFY(QDir().mkpath(world.path(udd + "/Safe Browsing")));

    const QString installText = QString::fromLatin1(installName(install));
    QStringList expected = {
        "chromium " + installText + ' ' + udd + "/Default | " + layout.chromiumCache +
            "/Default/Cache/Cache_Data | " + udd + "/Default/Cookies",
        "chromium " + installText + ' ' + udd + "/Profile 1 default |  | ",
    };
    if (!layout.firefoxRoot.isEmpty()) {
        const QString root = layout.firefoxRoot;
        world.writeFile(root + "/profiles.ini", kProfilesIni);
        world.writeFile(root + "/installs.ini", kInstallsIni);
        world.writeFile(root + "/cdpx9cpe.default/times.json", "{}");
        world.writeFile(root + "/3jxjlkw6.default-esr/prefs.js", "");
        QVERIFY(
            createFirefoxCookies(world.path(root + "/3jxjlkw6.default-esr/cookies.sqlite"), {}));
        QVERIFY(QDir().mkpath(
            world.path(layout.firefoxCache + "/3jxjlkw6.default-esr/cache2/entries")));
        expected << "firefox " + installText + ' ' + root + "/cdpx9cpe.default |  | "
                 << "firefox " + installText + ' ' + root + "/3jxjlkw6.default-esr default | " +
                        layout.firefoxCache + "/3jxjlkw6.default-esr/cache2/entries | " + root +
                        "/3jxjlkw6.default-esr/cookies.sqlite";
    }
    QCOMPARE(describeAll(BrowserProfiles(environmentOf(world)).find(), world.root()), expected);
}

void BrowserProfilesTest::realBrowsersInEveryLayout_data() {
    layouts_data();
}

void BrowserProfilesTest::realBrowsersInEveryLayout() {
    QFETCH(BrowserInstall, install);
    QFETCH(Layout, layout);
    if (!m_realChromium && !m_realFirefox)
        QSKIP("Neither chromium nor firefox-esr is installed (or they did not start).");
    TestWorld world;
    const QString real = m_real.path();
    if (m_realChromium) {
        QVERIFY(copyFolder(real + "/config/chromium", world.path(layout.userData)));
        QVERIFY(copyFolder(real + "/cache/chromium", world.path(layout.chromiumCache)));
    }
    const bool firefox = m_realFirefox && !layout.firefoxRoot.isEmpty();
    if (firefox) {
        QVERIFY(copyFolder(real + "/config/mozilla/firefox", world.path(layout.firefoxRoot)));
        QVERIFY(copyFolder(real + "/cache/mozilla/firefox", world.path(layout.firefoxCache)));
    }

    const QList<BrowserProfile> found = BrowserProfiles(environmentOf(world)).find();
    QStringList expected;
    if (m_realChromium)
        expected << "chromium " + QString::fromLatin1(installName(install)) + ' ' +
                        layout.userData + "/Default default | " + layout.chromiumCache +
                        "/Default/Cache/Cache_Data | " + layout.userData + "/Default/Cookies";
    QStringList firefoxProfiles;
    for (const BrowserProfile& profile : found) {
        if (profile.kind == BrowserKind::Firefox)
            firefoxProfiles << describe(profile, world.root());
    }
    if (firefox) {
        // The folder names are random; the one in use ends in .default-esr.
        QCOMPARE(firefoxProfiles.size(), 2);
        for (const QString& text : firefoxProfiles) {
            const QString folder = text.section(' ', 2, 2);
            const QString name = folder.section('/', -1);
            QVERIFY2(folder.startsWith(layout.firefoxRoot + '/'), qPrintable(text));
            if (name.endsWith(".default-esr"))
                QCOMPARE(text, "firefox " + QString::fromLatin1(installName(install)) + ' ' +
                                   folder + " default | " + layout.firefoxCache + '/' + name +
                                   "/cache2/entries | " + folder + "/cookies.sqlite");
            else
                QCOMPARE(text, "firefox " + QString::fromLatin1(installName(install)) + ' ' +
                                   folder + " |  | ");
        }
    }
    const QStringList all = describeAll(found, world.root());
    QCOMPARE(all.mid(0, expected.size()), expected);
    QCOMPARE(all.size(), expected.size() + firefoxProfiles.size());
}

void BrowserProfilesTest::chromiumWithoutList_data() {
    QTest::addColumn<QByteArray>("localState");
    QTest::newRow("lists nothing") << QByteArray("{}");
    QTest::newRow("not JSON") << QByteArray("garbage{");
    QTest::newRow("only names that leave the folder")
        << QByteArray(R"({"profile":{"info_cache":{"..":{},"../x":{}},"last_used":".."}})");
}

void BrowserProfilesTest::chromiumWithoutList() {
    // Without a list, the folders that hold Chromium's Preferences are profiles, and so is one
    // known by its cache alone.
    QFETCH(QByteArray, localState);
    TestWorld world;
    world.writeFile("config/chromium/Local State", localState);
    world.writeFile("config/chromium/Default/Preferences", "{}");
    QVERIFY(createChromiumCookies(world.path("config/chromium/Default/Cookies"), {}));
    world.writeFile("config/chromium/Profile 3/Preferences", "{}");
    QVERIFY(QDir().mkpath(world.path("cache/chromium/Profile 2/Cache/Cache_Data")));
    world.writeFile("config/chromium/Crash Reports/settings.dat", "x");
    world.writeFile("config/x/Cookies", "x");
    const QStringList expected = {
        "chromium native config/chromium/Default default |  | config/chromium/Default/Cookies",
        "chromium native config/chromium/Profile 2 | cache/chromium/Profile 2/Cache/Cache_Data | ",
        "chromium native config/chromium/Profile 3 |  | ",
    };
    QCOMPARE(describeAll(BrowserProfiles(environmentOf(world)).find(), world.root()), expected);
}

void BrowserProfilesTest::profilesFound() {
    TestWorld world;
    QProcessEnvironment environment = environmentOf(world);
    // Chromium: two profiles, one with its database in Network/, and a cache-only profile.
    world.writeFile("config/chromium/Local State", "{}");
    world.writeFile("config/chromium/Default/Preferences", "{}");
    world.writeFile("config/chromium/Profile 1/Preferences", "{}");
    QVERIFY(createChromiumCookies(world.path("config/chromium/Default/Cookies"), {}));
    QVERIFY(createChromiumCookies(world.path("config/chromium/Profile 1/Network/Cookies"), {}));
    QDir().mkpath(world.path("cache/chromium/Default/Cache/Cache_Data"));
    QDir().mkpath(world.path("cache/chromium/Profile 2/Cache/Cache_Data"));
    // A browser of the same layout under another name; a folder without Local State is none.
    world.writeFile("config/thorium/Local State", "{}");
    world.writeFile("config/thorium/Default/Preferences", "{}");
    QVERIFY(createChromiumCookies(world.path("config/thorium/Default/Cookies"), {}));
    QVERIFY(createChromiumCookies(world.path("config/notabrowser/Default/Cookies"), {}));
    // A profile folder that is a link out of the user-data folder is not followed.
    world.writeFile("config/google-chrome/Local State", "{}");
    world.writeFile("elsewhere/Preferences", "{}");
    QVERIFY(createChromiumCookies(world.path("elsewhere/Cookies"), {}));
    QVERIFY(QFile::link(world.path("elsewhere"), world.path("config/google-chrome/Default")));

    // Firefox: the legacy root with a relative and an absolute profile, one escaping its root,
    // and the XDG root.
    world.writeFile("home/.mozilla/firefox/profiles.ini",
                    "[General]\r\nStartWithLastProfile=1\r\n\r\n"
                    "[Profile0]\r\nName=default-esr\r\nIsRelative=1\r\nPath=ab.default-esr\r\n\r\n"
                    "[Profile1]\r\nName=abs\r\nIsRelative=0\r\nPath=" +
                        world.path("abs").toUtf8() +
                        "\r\n\r\n[Profile2]\r\nName=escape\r\nIsRelative=1\r\nPath=../../abs\r\n"
                        "[Install3B6073811A6ABF12]\r\nDefault=ab.default-esr\r\nLocked=1\r\n");
    world.writeFile("home/.mozilla/firefox/ab.default-esr/prefs.js", "");
    QVERIFY(createFirefoxCookies(world.path("home/.mozilla/firefox/ab.default-esr/cookies.sqlite"),
                                 {}));
    QDir().mkpath(world.path("cache/mozilla/firefox/ab.default-esr/cache2/entries"));
    world.writeFile("abs/times.json", "{}");
    QDir().mkpath(world.path("abs/cache2/entries"));
    world.writeFile("config/mozilla/firefox/profiles.ini",
                    "[Profile0]\nName=x\nIsRelative=1\nPath=xy.default\n");
    world.writeFile("config/mozilla/firefox/xy.default/times.json", "{}");

    const QStringList expected = {
        "chromium native config/chromium/Default default | "
        "cache/chromium/Default/Cache/Cache_Data | config/chromium/Default/Cookies",
        "chromium native config/chromium/Profile 1 |  | config/chromium/Profile 1/Network/Cookies",
        "chromium native config/chromium/Profile 2 | cache/chromium/Profile 2/Cache/Cache_Data | ",
        "chromium native config/thorium/Default default |  | config/thorium/Default/Cookies",
        "firefox native home/.mozilla/firefox/ab.default-esr default | "
        "cache/mozilla/firefox/ab.default-esr/cache2/entries | "
        "home/.mozilla/firefox/ab.default-esr/cookies.sqlite",
        "firefox native abs | abs/cache2/entries | ",
        // The only profile of its list is the one in use.
        "firefox native config/mozilla/firefox/xy.default default |  | ",
    };
    QCOMPARE(describeAll(BrowserProfiles(environment).find(), world.root()), expected);
}

void BrowserProfilesTest::braveSnapRevisionsEachOnce() {
    // snapd keeps a copy of the data per revision and points "current" at one of them.
    TestWorld world;
    for (const char* revision : {"511", "512"}) {
        const QString udd = "home/snap/brave/" + QString::fromLatin1(revision) +
                            "/.config/BraveSoftware/Brave-Browser";
        world.writeFile(udd + "/Local State", kLocalState);
        world.writeFile(udd + "/Default/Preferences", "{}");
    }
    QVERIFY(QDir().mkpath(world.path("home/snap/brave/common")));
    QVERIFY(QFile::link("512", world.path("home/snap/brave/current")));
    const QStringList expected = {
        "chromium snap home/snap/brave/511/.config/BraveSoftware/Brave-Browser/Default default |  "
        "| ",
        "chromium snap home/snap/brave/512/.config/BraveSoftware/Brave-Browser/Default default |  "
        "| ",
    };
    QCOMPARE(describeAll(BrowserProfiles(environmentOf(world)).find(), world.root()), expected);
}

void BrowserProfilesTest::linksOutAreNotFollowed() {
    TestWorld world;
    // A full profile outside the home, reached only through links.
    world.writeFile("outside/chromium/Local State", kLocalState);
    QVERIFY(createChromiumCookies(world.path("outside/chromium/Default/Cookies"), {}));
    world.writeFile("outside/chromium/Profile 1/Preferences", "{}");
    // Local State lists a profile whose folder is a link out.
    world.writeFile("config/chromium/Local State", kLocalState);
    world.writeFile("config/chromium/Default/Preferences", "{}");
    QVERIFY(QFile::link(world.path("outside/chromium/Profile 1"),
                        world.path("config/chromium/Profile 1")));
    // A Flatpak application folder and a Snap's common folder that are links out.
    QVERIFY(QDir().mkpath(world.path("home/.var/app")));
    QVERIFY(QDir().mkpath(world.path("outside/app/config")));
    QVERIFY(QFile::link(world.path("outside/chromium"), world.path("outside/app/config/chromium")));
    QVERIFY(
        QFile::link(world.path("outside/app"), world.path("home/.var/app/org.chromium.Chromium")));
    QVERIFY(QDir().mkpath(world.path("home/snap/chromium")));
    QVERIFY(QFile::link(world.path("outside"), world.path("home/snap/chromium/common")));
    // The legacy Firefox root is a link the user made to the XDG one: one profile, found once.
    world.writeFile("config/mozilla/firefox/profiles.ini", kProfilesIni);
    world.writeFile("config/mozilla/firefox/3jxjlkw6.default-esr/prefs.js", "");
    QVERIFY(QFile::link(world.path("config/mozilla"), world.path("home/.mozilla")));
    // $CHROME_CONFIG_HOME naming the config folder leads to the same profiles.
    QProcessEnvironment environment = environmentOf(world);
    environment.insert("CHROME_CONFIG_HOME", world.path("config"));

    const QStringList expected = {
        // The profile used last is the link, so the first one is the default now.
        "chromium native config/chromium/Default default |  | ",
        "firefox native home/.mozilla/firefox/3jxjlkw6.default-esr default |  | ",
    };
    QCOMPARE(describeAll(BrowserProfiles(environment).find(), world.root()), expected);
}

void BrowserProfilesTest::runningByInstall_data() {
    QTest::addColumn<BrowserKind>("kind");
    QTest::addColumn<BrowserInstall>("install");
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("parentLockHeld");
    QTest::addColumn<bool>("running");
    const QByteArray deadPid = "2147483646";
    const QByteArray ownPid = QByteArray::number(qint64(getpid()));
    const QByteArray staleHere = hostName() + '-' + deadPid;
    const auto chromium = BrowserKind::Chromium;
    const auto firefox = BrowserKind::Firefox;
    const auto native = BrowserInstall::Native;
    const auto snap = BrowserInstall::Snap;
    const auto flatpak = BrowserInstall::Flatpak;
    // A Flatpak's pid is of its own namespace: its lock counts whatever pid it names.
    QTest::newRow("chromium native, stale lock")
        << chromium << native << staleHere << false << false;
    QTest::newRow("chromium snap, stale lock") << chromium << snap << staleHere << false << false;
    QTest::newRow("chromium flatpak, stale lock")
        << chromium << flatpak << staleHere << false << true;
    QTest::newRow("chromium flatpak, no lock")
        << chromium << flatpak << QByteArray() << false << false;
    // Firefox's lock link stays after a normal quit; in a Flatpak a pid there names nothing here.
    const QByteArray ownLink = "127.0.0.1:+" + ownPid;
    QTest::newRow("firefox native, live pid") << firefox << native << ownLink << false << true;
    QTest::newRow("firefox flatpak, pid of its own")
        << firefox << flatpak << ownLink << false << false;
    QTest::newRow("firefox flatpak, parent lock held")
        << firefox << flatpak << ownLink << true << true;
    QTest::newRow("firefox snap, parent lock held")
        << firefox << snap << QByteArray() << true << true;
}

void BrowserProfilesTest::runningByInstall() {
    QFETCH(BrowserKind, kind);
    QFETCH(BrowserInstall, install);
    QFETCH(QByteArray, lock);
    QFETCH(bool, parentLockHeld);
    QFETCH(bool, running);
    TestWorld world;
    const QString name = kind == BrowserKind::Chromium ? "SingletonLock" : "lock";
    if (!lock.isEmpty())
        QVERIFY(QFile::link(QString::fromUtf8(lock), world.path(name)));
    int holder = -1;
    if (parentLockHeld) {
        // An open file description's lock, which the check's own descriptor sees as another
        // owner's, as it sees Firefox's.
        world.writeFile(".parentlock", QByteArray());
        holder = ::open(QFile::encodeName(world.path(".parentlock")).constData(), O_RDWR);
        QVERIFY(holder >= 0);
        struct flock held {};
        held.l_type = F_WRLCK;
        held.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(holder, F_OFD_SETLK, &held), 0);
    }
    BrowserProfile profile;
    profile.kind = kind;
    profile.install = install;
    profile.lockFolder = world.root();
    profile.folder = world.root();
    const bool runs = RunningBrowser::runs(profile);
    if (holder >= 0)
        ::close(holder);
    QCOMPARE(runs, running);
}

void BrowserProfilesTest::defaultBrowserFirst_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("mimeapps");
    QTest::addColumn<QString>("first");
    QTest::newRow("none set: the default profiles in the order found")
        << QString() << QByteArray() << "config/chromium/Profile 1";
    QTest::newRow("Debian's Firefox ESR")
        << "config/mimeapps.list"
        << QByteArray("[Default Applications]\nx-scheme-handler/http=firefox-esr.desktop\n")
        << "config/mozilla/firefox/3jxjlkw6.default-esr";
    QTest::newRow("the Chromium snap, in the data folder's list")
        << "data/applications/mimeapps.list"
        << QByteArray(
               "[Default Applications]\r\n"
               "x-scheme-handler/http=chromium_chromium.desktop;chromium.desktop;\r\n")
        << "home/snap/chromium/common/chromium/Default";
    QTest::newRow("the Firefox Flatpak")
        << "config/mimeapps.list"
        << QByteArray(
               "[Added Associations]\nx-scheme-handler/http=chromium.desktop;\n"
               "[Default Applications]\nx-scheme-handler/http=org.mozilla.firefox.desktop\n")
        << "home/.var/app/org.mozilla.firefox/.mozilla/firefox/fl.default";
    QTest::newRow("a browser unknown here")
        << "config/mimeapps.list"
        << QByteArray("[Default Applications]\nx-scheme-handler/http=opera.desktop\n")
        << "config/chromium/Profile 1";
}

void BrowserProfilesTest::defaultBrowserFirst() {
    QFETCH(QString, file);
    QFETCH(QByteArray, mimeapps);
    QFETCH(QString, first);
    TestWorld world;
    world.writeFile("config/chromium/Local State", kLocalState);
    world.writeFile("config/chromium/Default/Preferences", "{}");
    world.writeFile("config/chromium/Profile 1/Preferences", "{}");
    world.writeFile("config/mozilla/firefox/profiles.ini", kProfilesIni);
    world.writeFile("config/mozilla/firefox/cdpx9cpe.default/times.json", "{}");
    world.writeFile("config/mozilla/firefox/3jxjlkw6.default-esr/prefs.js", "");
    world.writeFile("home/snap/chromium/common/chromium/Local State", "{}");
    world.writeFile("home/snap/chromium/common/chromium/Default/Preferences", "{}");
    world.writeFile("home/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
                    "[Profile0]\nName=default\nIsRelative=1\nPath=fl.default\nDefault=1\n");
    world.writeFile("home/.var/app/org.mozilla.firefox/.mozilla/firefox/fl.default/prefs.js", "");
    if (!file.isEmpty())
        world.writeFile(file, mimeapps);

    const QList<BrowserProfile> profiles = BrowserProfiles(environmentOf(world)).findDefaultFirst();
    QStringList folders;
    for (const BrowserProfile& profile : profiles)
        folders << QString(profile.folder).remove(world.root() + '/');
    // The chosen browser's default profile, then the other default profiles in the order found,
    // then the rest.
    QStringList defaults = {"config/chromium/Profile 1",
                            "config/mozilla/firefox/3jxjlkw6.default-esr",
                            "home/snap/chromium/common/chromium/Default",
                            "home/.var/app/org.mozilla.firefox/.mozilla/firefox/fl.default"};
    defaults.removeOne(first);
    const QStringList expected =
        QStringList{first} + defaults +
        QStringList{"config/chromium/Default", "config/mozilla/firefox/cdpx9cpe.default"};
    QCOMPARE(folders, expected);
}

void BrowserProfilesTest::onlyRealProfilesAreListed_data() {
    // One profile named in a profiles.ini, the files of the world (a Firefox profile's own
    // times.json or prefs.js, stores of any folder), and the profile folder listed, if any.
    // Paths are relative to the world; "@" in a path stands for the world's root folder.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("links");  // "link>target"
    QTest::addColumn<bool>("otherOwner");    // the named folder belongs to another user
    QTest::addColumn<QString>("listed");
    const QString native = "home/.mozilla/firefox";
    const QString flatpak = "home/.var/app/org.mozilla.firefox/.mozilla/firefox";
    const QString snap = "home/snap/firefox/common/.mozilla/firefox";
    const QStringList profile{"elsewhere/fx/times.json", "elsewhere/fx/places.sqlite"};
    const QStringList stores{"elsewhere/fx/places.sqlite", "elsewhere/fx/cookies.sqlite"};
    const QStringList none;
    QTest::newRow("absolute, a real profile")
        << native << "@/elsewhere/fx" << profile << none << false << "elsewhere/fx";
    QTest::newRow("absolute, a profile Firefox has closed")
        << native << "@/elsewhere/fx" << QStringList{"elsewhere/fx/prefs.js"} << none << false
        << "elsewhere/fx";
    QTest::newRow("absolute, stores but none of Firefox's own files")
        << native << "@/elsewhere/fx" << stores << none << false << "";
    QTest::newRow("absolute, the home folder")
        << native << "@/home" << QStringList{"home/times.json", "home/prefs.js"} << none << false
        << "";
    QTest::newRow("absolute, above the home folder")
        << native << "@" << QStringList{"times.json", "prefs.js"} << none << false << "";
    QTest::newRow("absolute, the root folder") << native << "/" << none << none << false << "";
    QTest::newRow("absolute, a link to a profile")
        << native << "@/elsewhere/link" << profile << QStringList{"elsewhere/link>fx"} << false
        << "";
    QTest::newRow("relative, a link to a profile")
        << native << "linked" << profile << QStringList{native + "/linked>../../../elsewhere/fx"}
        << false << "";
    QTest::newRow("relative, out of the root")
        << native << "../../../elsewhere/fx" << profile << none << false << "";
    QTest::newRow("relative, the home folder")
        << native << "../.." << QStringList{"home/times.json"} << none << false << "";
    QTest::newRow("flatpak, a profile in its own folder")
        << flatpak << "@/home/.var/app/org.mozilla.firefox/p/fx"
        << QStringList{"home/.var/app/org.mozilla.firefox/p/fx/times.json"} << none << false
        << "home/.var/app/org.mozilla.firefox/p/fx";
    QTest::newRow("flatpak, a profile outside its folder")
        << flatpak << "@/elsewhere/fx" << profile << none << false << "";
    QTest::newRow("flatpak, a profile of another application")
        << flatpak << "@/home/.var/app/org.other.App/fx"
        << QStringList{"home/.var/app/org.other.App/fx/times.json"} << none << false << "";
    QTest::newRow("flatpak, its own folder")
        << flatpak << "@/home/.var/app/org.mozilla.firefox"
        << QStringList{"home/.var/app/org.mozilla.firefox/times.json"} << none << false << "";
    QTest::newRow("flatpak, out through a link in its folder")
        << flatpak << "@/home/.var/app/org.mozilla.firefox/out/fx" << profile
        << QStringList{"home/.var/app/org.mozilla.firefox/out>../../../../elsewhere"} << false
        << "";
    QTest::newRow("snap, a profile in its own folder")
        << snap << "@/home/snap/firefox/common/fx"
        << QStringList{"home/snap/firefox/common/fx/prefs.js"} << none << false
        << "home/snap/firefox/common/fx";
    QTest::newRow("snap, a profile outside its folder")
        << snap << "@/elsewhere/fx" << profile << none << false << "";
    QTest::newRow("snap, a profile of another snap")
        << snap << "@/home/snap/other/fx" << QStringList{"home/snap/other/fx/times.json"} << none
        << false << "";
    // Only root can give a folder to another user.
    if (::geteuid() == 0)
        QTest::newRow("absolute, another user's profile")
            << native << "@/elsewhere/fx" << profile << none << true << "";
}

void BrowserProfilesTest::onlyRealProfilesAreListed() {
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QStringList, files);
    QFETCH(QStringList, links);
    QFETCH(bool, otherOwner);
    QFETCH(QString, listed);
    TestWorld world;
    for (const QString& file : files)
        world.writeFile(file, "{}");
    for (const QString& link : links) {
        const QStringList ends = link.split('>');
        QVERIFY(QDir().mkpath(QFileInfo(world.path(ends[0])).path()));
        QVERIFY(QFile::link(ends[1], world.path(ends[0])));
    }
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(world.path("elsewhere/fx")).constData(), 65534, 65534),
                 0);
    const QString named = QString(path).replace('@', world.root());
    const bool absolute = QDir::isAbsolutePath(named);
    world.writeFile(root + "/profiles.ini",
                    "[Profile0]\nName=p\nIsRelative=" + QByteArray(absolute ? "0" : "1") +
                        "\nPath=" + named.toUtf8() + "\nDefault=1\n");

    QStringList found;
    for (const BrowserProfile& profile : BrowserProfiles(environmentOf(world)).find())
        found << QString(profile.folder).remove(world.root() + '/');
    QCOMPARE(found, listed.isEmpty() ? QStringList() : QStringList{listed});
}

void BrowserProfilesTest::localStateNotAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a link") << "link"
                            << "it is a symbolic link, which Dorvane does not follow";
    QTest::newRow("a dangling link") << "dangling"
                                     << "it is a symbolic link, which Dorvane does not follow";
    QTest::newRow("a folder") << "folder"
                              << "it is a folder, not the browser's file";
}

void BrowserProfilesTest::localStateNotAFile() {
    // The profiles are found as without a list, and the odd record is named.
    QFETCH(QString, kind);
    QFETCH(QString, why);
    TestWorld world;
    const QString localState = world.path("config/chromium/Local State");
    world.writeFile("outside/Local State", kLocalState);
    QVERIFY(QDir().mkpath(world.path("config/chromium")));
    if (kind == "link")
        QVERIFY(QFile::link(world.path("outside/Local State"), localState));
    else if (kind == "dangling")
        QVERIFY(QFile::link(world.path("outside/gone"), localState));
    else
        QVERIFY(QDir().mkpath(localState));
    world.writeFile("config/chromium/Default/Preferences", "{}");
    world.writeFile("config/chromium/Profile 1/Preferences", "{}");
    QVERIFY(QDir().mkpath(world.path("config/chromium/Crash Reports")));

    const BrowserProfiles::Discovery found = BrowserProfiles(environmentOf(world)).discover();
    QCOMPARE(describeAll(found.profiles, world.root()),
             (QStringList{"chromium native config/chromium/Default default |  | ",
                          "chromium native config/chromium/Profile 1 |  | "}));
    const BrowserRecordLeftAlone record{world.path("config/chromium"), "Local State", why};
    QCOMPARE(found.recordsLeftAlone, QList<BrowserRecordLeftAlone>{record});
}

QTEST_GUILESS_MAIN(BrowserProfilesTest)
#include "tst_browserprofiles.moc"
