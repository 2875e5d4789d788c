#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QtTest>
#include <algorithm>

#include "TestWorld.h"
#include "UrlCacheFixtures.h"
#include "browser/BrowserUrlCache.h"

using namespace fixtures;

namespace {

const QString kChromiumCache = "cache/chromium/Default/Cache/Cache_Data/";
const QString kFirefoxProfile = "home/.mozilla/firefox/ab.default/";
const QString kFirefoxCache = "cache/mozilla/firefox/ab.default/cache2/entries/";
const QString kFirefoxHash1 = "0123456789ABCDEF0123456789ABCDEF01234567";
const QString kFirefoxHash2 = "89ABCDEF0123456789ABCDEF0123456789ABCDEF";
const QString kFirefoxHash3 = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";

// A world with one Chromium and one Firefox profile. The same picture is cached twice by
// Chromium (under two top-level sites) and once by Firefox; a.test has cookies in both.
void buildProfiles(const TestWorld& world) {
    world.writeFile("config/chromium/Local State", "{}");
    world.writeFile("config/chromium/Default/Preferences", "{}");
    QVERIFY(createChromiumCookies(world.path("config/chromium/Default/Cookies"),
                                  {{".a.test", "id", "/"},
                                   {"a.test", "pref", "/"},
                                   {"a.test", "deep", "/shop"},
                                   {"b.test", "id", "/"}}));
    world.writeFile(kChromiumCache + "0000000000000001_0",
                    chromiumEntry("1/0/_dk_https://a.test https://a.test https://a.test/x.png"));
    world.writeFile(kChromiumCache + "0000000000000001_1", "side data");
    world.writeFile(kChromiumCache + "0000000000000001_s", "sparse");
    world.writeFile(kChromiumCache + "0000000000000002_0",
                    chromiumEntry("1/0/_dk_https://b.test https://b.test https://a.test/x.png"));
    world.writeFile(kChromiumCache + "0000000000000003_0", chromiumEntry("1/0/https://c.test/"));
    world.writeFile(kChromiumCache + "0000000000000004_0",
                    chromiumEntry("1/0/https://cut.test/").left(30));
    world.writeFile(kChromiumCache + "0000000000000005_0", QByteArray(64, '\xee'));
    world.writeFile(kChromiumCache + "index", "fake index");
    world.writeFile(kChromiumCache + "index-dir/the-real-index", "real index");
    // An entry file that is a link out of the cache is not followed.
    world.writeFile("outside/entry", chromiumEntry("1/0/https://outside.test/"));
    QVERIFY(QFile::link(world.path("outside/entry"),
                        world.path(kChromiumCache + "0000000000000006_0")));

    world.writeFile("home/.mozilla/firefox/profiles.ini",
                    "[Profile0]\nName=default\nIsRelative=1\nPath=ab.default\nDefault=1\n");
    world.writeFile(kFirefoxProfile + "times.json", "{}");
    world.writeFile(kFirefoxProfile + ".parentlock", QByteArray());
    QVERIFY(createFirefoxCookies(world.path(kFirefoxProfile + "cookies.sqlite"),
                                 {{".a.test", "ff", "/"}, {"c.test", "ff", "/"}}));
    world.writeFile(kFirefoxCache + kFirefoxHash1,
                    firefoxEntry("O^partitionKey=%28https%2Ca.test%29,:https://a.test/x.png"));
    world.writeFile(kFirefoxCache + kFirefoxHash2, firefoxEntry(":https://d.test/"));
    world.writeFile(kFirefoxCache + kFirefoxHash3, QByteArray("\0\0\0\x09", 4));
    world.writeFile("cache/mozilla/firefox/ab.default/cache2/index", "index");
}

QProcessEnvironment environmentOf(const TestWorld& world) {
    QProcessEnvironment environment = world.environment();
    environment.insert("USER", "tester");
    environment.remove("CHROME_CONFIG_HOME");
    return environment;
}

QStringList chromiumCookies(const TestWorld& world) {
    return cookieRows(world.path("config/chromium/Default/Cookies"),
                      "SELECT host_key, name, path FROM cookies");
}

QStringList firefoxCookies(const TestWorld& world) {
    return cookieRows(world.path(kFirefoxProfile + "cookies.sqlite"),
                      "SELECT host, name, path FROM moz_cookies");
}

const QStringList kAllChromiumCookies = {".a.test id /", "a.test deep /shop", "a.test pref /",
                                         "b.test id /"};
const QStringList kAllFirefoxCookies = {".a.test ff /", "c.test ff /"};

QStringList sortedAddresses(const QList<UrlCacheEntry>& entries) {
    QStringList addresses;
    for (const UrlCacheEntry& entry : entries)
        addresses << QStringLiteral("%1 %2").arg(entry.type, 0, 16).arg(entry.address);
    addresses.sort();
    return addresses;
}

}  // namespace

class UrlCacheTest : public QObject {
    Q_OBJECT

  private slots:
    void listsEveryStore();
    void emptyWorldListsNothing();
    void deletesEveryCopyOfAnAddress_data();
    void deletesEveryCopyOfAnAddress();
    void deletesWithoutListingFirst();
    void batchedDeletionsAreCarriedOutAtTheOutermostEnd();
    void runningBrowsersAreUntouched();
    void onlyTheRunningBrowserIsSpared();
    void cookiesThatAreNotUtf8AreDeleted();
};

void UrlCacheTest::listsEveryStore() {
    TestWorld world;
    buildProfiles(world);
    BrowserUrlCache cache(environmentOf(world));
    const QStringList expected = {
        "1 https://a.test/x.png",
        "1 https://a.test/x.png",
        "1 https://a.test/x.png",
        "1 https://c.test/",
        "1 https://d.test/",
        "100001 Cookie:tester@a.test/",
        "100001 Cookie:tester@a.test/",
        "100001 Cookie:tester@a.test/",
        "100001 Cookie:tester@a.test/shop",
        "100001 Cookie:tester@b.test/",
        "100001 Cookie:tester@c.test/",
    };
    QCOMPARE(sortedAddresses(cache.entries()), expected);
}

void UrlCacheTest::emptyWorldListsNothing() {
    TestWorld world;
    BrowserUrlCache cache(environmentOf(world));
    QVERIFY(cache.entries().isEmpty());
    QVERIFY(!cache.deleteEntry("https://a.test/"));
    QVERIFY(!cache.deleteEntry("Cookie:tester@a.test/"));
}

void UrlCacheTest::deletesEveryCopyOfAnAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("removedFiles");
    QTest::addColumn<QStringList>("chromiumLeft");
    QTest::addColumn<QStringList>("firefoxLeft");

    QTest::newRow("page cached three times")
        << "https://a.test/x.png" << true
        << QStringList{kChromiumCache + "0000000000000001_0", kChromiumCache + "0000000000000001_1",
                       kChromiumCache + "0000000000000001_s", kChromiumCache + "0000000000000002_0",
                       kFirefoxCache + kFirefoxHash1}
        << kAllChromiumCookies << kAllFirefoxCookies;
    QTest::newRow("page cached once")
        << "https://d.test/" << true << QStringList{kFirefoxCache + kFirefoxHash2}
        << kAllChromiumCookies << kAllFirefoxCookies;
    QTest::newRow("cookies of a host in both browsers")
        << "Cookie:tester@a.test/" << true << QStringList{}
        << QStringList{"a.test deep /shop", "b.test id /"} << QStringList{"c.test ff /"};
    QTest::newRow("cookies of one path")
        << "Cookie:tester@a.test/shop" << true << QStringList{}
        << QStringList{".a.test id /", "a.test pref /", "b.test id /"} << kAllFirefoxCookies;
    QTest::newRow("other login") << "Cookie:someone@a.test/" << false << QStringList{}
                                 << kAllChromiumCookies << kAllFirefoxCookies;
    QTest::newRow("unknown page") << "https://unknown.test/" << false << QStringList{}
                                  << kAllChromiumCookies << kAllFirefoxCookies;
    QTest::newRow("link out of the cache") << "https://outside.test/" << false << QStringList{}
                                           << kAllChromiumCookies << kAllFirefoxCookies;
}

void UrlCacheTest::deletesEveryCopyOfAnAddress() {
    QFETCH(QString, address);
    QFETCH(bool, deleted);
    QFETCH(QStringList, removedFiles);
    QFETCH(QStringList, chromiumLeft);
    QFETCH(QStringList, firefoxLeft);
    TestWorld world;
    buildProfiles(world);
    BrowserUrlCache cache(environmentOf(world));
    cache.entries();
    QMap<QString, QByteArray> expected = world.files();
    for (const QString& file : removedFiles)
        QVERIFY2(expected.remove(file) == 1, qPrintable(file));

    QCOMPARE(cache.deleteEntry(address), deleted);
    QCOMPARE(chromiumCookies(world), chromiumLeft);
    QCOMPARE(firefoxCookies(world), firefoxLeft);
    // Every other file is as it was; the databases are compared by their rows above.
    QMap<QString, QByteArray> after = world.files();
    for (auto* files : {&expected, &after}) {
        files->remove("config/chromium/Default/Cookies");
        files->remove(kFirefoxProfile + "cookies.sqlite");
    }
    QCOMPARE(after.keys(), expected.keys());
    QVERIFY(after == expected);
    // The address is gone from the next listing, and a second deletion finds nothing.
    if (deleted) {
        for (const UrlCacheEntry& entry : cache.entries())
            QVERIFY(entry.address != address);
        QVERIFY(!cache.deleteEntry(address));
    }
}

void UrlCacheTest::deletesWithoutListingFirst() {
    TestWorld world;
    buildProfiles(world);
    BrowserUrlCache cache(environmentOf(world));
    QVERIFY(cache.deleteEntry("https://c.test/"));
    QVERIFY(!QFile::exists(world.path(kChromiumCache + "0000000000000003_0")));
    QVERIFY(cache.deleteEntry("Cookie:tester@c.test/"));
    QCOMPARE(firefoxCookies(world), QStringList{".a.test ff /"});
}

void UrlCacheTest::batchedDeletionsAreCarriedOutAtTheOutermostEnd() {
    TestWorld world;
    buildProfiles(world);
    BrowserUrlCache cache(environmentOf(world));
    cache.beginDeletions();
    cache.beginDeletions();
    QVERIFY(cache.deleteEntry("Cookie:tester@a.test/"));
    QVERIFY(cache.deleteEntry("Cookie:tester@b.test/"));
    QVERIFY(!cache.deleteEntry("Cookie:tester@nowhere.test/"));
    // Cache files and cookie rows both wait for the end of the batch (files go a few hundred
    // at a time).
    QVERIFY(cache.deleteEntry("https://c.test/"));
    cache.endDeletions();
    QVERIFY(QFile::exists(world.path(kChromiumCache + "0000000000000003_0")));
    QCOMPARE(chromiumCookies(world), kAllChromiumCookies);
    QCOMPARE(firefoxCookies(world), kAllFirefoxCookies);
    cache.endDeletions();
    QVERIFY(!QFile::exists(world.path(kChromiumCache + "0000000000000003_0")));
    QCOMPARE(chromiumCookies(world), QStringList{"a.test deep /shop"});
    QCOMPARE(firefoxCookies(world), QStringList{"c.test ff /"});
    // Without a batch each deletion is written at once.
    QVERIFY(cache.deleteEntry("Cookie:tester@c.test/"));
    QCOMPARE(firefoxCookies(world), QStringList{});
}

void UrlCacheTest::runningBrowsersAreUntouched() {
    TestWorld world;
    buildProfiles(world);
    BrowserUrlCache cache(environmentOf(world));
    const QList<UrlCacheEntry> listed = cache.entries();

    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    QVERIFY(QFile::link(QString::fromUtf8(host) + '-' + QString::number(getpid()),
                        world.path("config/chromium/SingletonLock")));
    const int holder =
        ::open(QFile::encodeName(world.path(kFirefoxProfile + ".parentlock")).constData(), O_RDWR);
    QVERIFY(holder >= 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    QCOMPARE(::fcntl(holder, F_OFD_SETLK, &lock), 0);
    const QMap<QString, QByteArray> before = world.files();

    // Still listed, from the files as they stand.
    QCOMPARE(sortedAddresses(cache.entries()), sortedAddresses(listed));
    for (const UrlCacheEntry& entry : listed)
        QVERIFY2(!cache.deleteEntry(entry.address), qPrintable(entry.address));
    const QMap<QString, QByteArray> after = world.files();
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);
    ::close(holder);
}

void UrlCacheTest::onlyTheRunningBrowserIsSpared() {
    TestWorld world;
    buildProfiles(world);
    BrowserUrlCache cache(environmentOf(world));
    cache.entries();
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    QVERIFY(QFile::link(QString::fromUtf8(host) + '-' + QString::number(getpid()),
                        world.path("config/chromium/SingletonLock")));

    QVERIFY(cache.deleteEntry("https://a.test/x.png"));
    QVERIFY(!QFile::exists(world.path(kFirefoxCache + kFirefoxHash1)));
    for (const char* name : {"0000000000000001_0", "0000000000000001_1", "0000000000000002_0"})
        QVERIFY2(QFile::exists(world.path(kChromiumCache + name)), name);
    QVERIFY(cache.deleteEntry("Cookie:tester@a.test/"));
    QCOMPARE(chromiumCookies(world), kAllChromiumCookies);
    QCOMPARE(firefoxCookies(world), QStringList{"c.test ff /"});

    // Once the browser has closed, what it kept goes too.
    QVERIFY(QFile::remove(world.path("config/chromium/SingletonLock")));
    QVERIFY(cache.deleteEntry("https://a.test/x.png"));
    QVERIFY(!QFile::exists(world.path(kChromiumCache + "0000000000000001_0")));
    QVERIFY(!QFile::exists(world.path(kChromiumCache + "0000000000000002_0")));
}

void UrlCacheTest::cookiesThatAreNotUtf8AreDeleted() {
    // Host and path hold bytes that are not UTF-8 (0xFF; 0xC3 before "("): the address shows
    // them as U+FFFD, which no longer gives the stored bytes back.
    TestWorld world;
    world.writeFile("config/chromium/Local State", "{}");
    world.writeFile("config/chromium/Default/Preferences", "{}");
    const QList<CookieRow> rows = {
        {QStringLiteral(".\xDCFF.test"), "odd", QStringLiteral("/\xDCC3(")},
        {"a.test", "kept", "/"}};
    QVERIFY(createChromiumCookies(world.path("config/chromium/Default/Cookies"), rows));
    world.writeFile("home/.mozilla/firefox/profiles.ini",
                    "[Profile0]\nName=default\nIsRelative=1\nPath=ab.default\nDefault=1\n");
    world.writeFile(kFirefoxProfile + "times.json", "{}");
    QVERIFY(createFirefoxCookies(world.path(kFirefoxProfile + "cookies.sqlite"), rows));
    BrowserUrlCache cache(environmentOf(world));
    const QString address = QStringLiteral("Cookie:tester@\uFFFD.test/\uFFFD(");
    QCOMPARE(sortedAddresses(cache.entries()),
             QStringList({"100001 Cookie:tester@a.test/", "100001 Cookie:tester@a.test/",
                          "100001 " + address, "100001 " + address}));

    QVERIFY(cache.deleteEntry(address));
    QCOMPARE(chromiumCookies(world), QStringList{"a.test kept /"});
    QCOMPARE(firefoxCookies(world), QStringList{"a.test kept /"});
}

QTEST_GUILESS_MAIN(UrlCacheTest)
#include "tst_urlcache.moc"
