#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "TestWorld.h"
#include "UrlCacheFixtures.h"
#include "browser/CookieDatabase.h"
#include "browser/RunningBrowser.h"

using namespace fixtures;

Q_DECLARE_METATYPE(CookieDatabase::Format)
Q_DECLARE_METATYPE(QList<fixtures::CookieRow>)

namespace {

const char* rowsSql(CookieDatabase::Format format) {
    return format == CookieDatabase::Format::Chromium ? "SELECT host_key, name, path FROM cookies"
                                                      : "SELECT host, name, path FROM moz_cookies";
}

bool createCookies(CookieDatabase::Format format, const QString& file,
                   const QList<CookieRow>& rows) {
    return format == CookieDatabase::Format::Chromium ? createChromiumCookies(file, rows)
                                                      : createFirefoxCookies(file, rows);
}

const QList<CookieRow> kRows = {
    {".a.test", "n1", "/"}, {"a.test", "n2", "/"}, {".a.test", "n3", "/"},
    {"b.test", "n", "/x"},  {"b.test", "n", "/"},  {"xa.test", "n", "/"},
};

// A site as the listing gives it, for a host and a path given as NativePath text.
CookieSite site(const QString& host, const QString& path) {
    const QByteArray storedHost = NativePath::toBytes(host);
    const QByteArray storedPath = NativePath::toBytes(path);
    return {QString::fromUtf8(storedHost), QString::fromUtf8(storedPath), storedHost, storedPath};
}

QByteArray hostName() {
    char buffer[256] = {};
    gethostname(buffer, sizeof(buffer) - 1);
    return buffer;
}

const QByteArray kDeadPid = "2147483646";

}  // namespace

class UrlCacheStoresTest : public QObject {
    Q_OBJECT

  private slots:
    void cookieSites_data();
    void cookieSites();
    void removeSiteTakesOnlyItsRows_data();
    void removeSiteTakesOnlyItsRows();
    void listingLeavesFolderAsItWas_data();
    void listingLeavesFolderAsItWas();
    void foreignFileGivesNothing();
    void chromiumRunning_data();
    void chromiumRunning();
    void firefoxRunning_data();
    void firefoxRunning();
};

void UrlCacheStoresTest::cookieSites_data() {
    QTest::addColumn<CookieDatabase::Format>("format");
    QTest::newRow("chromium") << CookieDatabase::Format::Chromium;
    QTest::newRow("firefox") << CookieDatabase::Format::Firefox;
}

void UrlCacheStoresTest::cookieSites() {
    QFETCH(CookieDatabase::Format, format);
    TestWorld world;
    const QString file = world.path("Cookies");
    QVERIFY(createCookies(format, file, kRows));
    const QList<CookieSite> expected = {site(".a.test", "/"), site("a.test", "/"),
                                        site("b.test", "/"), site("b.test", "/x"),
                                        site("xa.test", "/")};
    QCOMPARE(CookieDatabase(file, format).sites(false).sites, expected);
    QCOMPARE(CookieDatabase(file, format).sites(true).sites, expected);
}

void UrlCacheStoresTest::removeSiteTakesOnlyItsRows_data() {
    QTest::addColumn<CookieDatabase::Format>("format");
    QTest::addColumn<QList<CookieRow>>("rows");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("left");

    // Bytes that are not UTF-8 (here 0xFF and 0xC3 0x28) read as U+FFFD; the rows that differ
    // only in them must stay apart.
    const QString oddHost = QStringLiteral("\xDCFF.test");
    const QString oddPath = QStringLiteral("/\xDCC3(");
    const QList<CookieRow> oddRows = {{oddHost, "n1", oddPath},
                                      {QStringLiteral("\xDCFE.test"), "n2", oddPath},
                                      {oddHost, "n3", "/"},
                                      {QStringLiteral("\uFFFD.test"), "n4", oddPath}};
    const QString replaced = QStringLiteral("\uFFFD.test");

    for (const auto format : {CookieDatabase::Format::Chromium, CookieDatabase::Format::Firefox}) {
        const char* name = format == CookieDatabase::Format::Chromium ? "chromium" : "firefox";
        QTest::addRow("%s: a domain, not the host of the same name", name)
            << format << kRows << ".a.test"
            << "/" << true
            << QStringList{"a.test n2 /", "b.test n /", "b.test n /x", "xa.test n /"};
        QTest::addRow("%s: one path of a host", name)
            << format << kRows << "b.test"
            << "/x" << true
            << QStringList{".a.test n1 /", ".a.test n3 /", "a.test n2 /", "b.test n /",
                           "xa.test n /"};
        QTest::addRow("%s: unknown host", name)
            << format << kRows << "c.test"
            << "/" << false << QStringList{".a.test n1 /", ".a.test n3 /", "a.test n2 /",
                                           "b.test n /",   "b.test n /x",  "xa.test n /"};
        QTest::addRow("%s: quote in host", name)
            << format << kRows << "a.test' OR '1'='1"
            << "/" << false << QStringList{".a.test n1 /", ".a.test n3 /", "a.test n2 /",
                                           "b.test n /",   "b.test n /x",  "xa.test n /"};
        QTest::addRow("%s: bytes that are not UTF-8", name)
            << format << oddRows << oddHost << oddPath << true
            << QStringList{replaced + " n2 /\uFFFD(", replaced + " n3 /",
                           replaced + " n4 /\uFFFD("};
    }
}

void UrlCacheStoresTest::removeSiteTakesOnlyItsRows() {
    QFETCH(CookieDatabase::Format, format);
    QFETCH(QList<CookieRow>, rows);
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(bool, removed);
    QFETCH(QStringList, left);
    TestWorld world;
    const QString file = world.path("Cookies");
    QVERIFY(createCookies(format, file, rows));

    QCOMPARE(CookieDatabase(file, format).removeSite(site(host, path)), removed);
    QCOMPARE(cookieRows(file, rowsSql(format)), left);
    // The other table of the database is untouched.
    const char* other = format == CookieDatabase::Format::Chromium
                            ? "SELECT key, value, '' FROM meta"
                            : "SELECT note, '', '' FROM moz_other";
    const QStringList expectedOther =
        format == CookieDatabase::Format::Chromium
            ? QStringList{"last_compatible_version 24 ", "version 24 "}
            : QStringList{"kept  "};
    QCOMPARE(cookieRows(file, other), expectedOther);
}

void UrlCacheStoresTest::listingLeavesFolderAsItWas_data() {
    cookieSites_data();
}

void UrlCacheStoresTest::listingLeavesFolderAsItWas() {
    QFETCH(CookieDatabase::Format, format);
    TestWorld world;
    // A folder name with characters that are special in a file URI.
    const QString folder = "pro file #1?%";
    const QString file = world.path(folder + "/cookies.sqlite");
    QVERIFY(createCookies(format, file, kRows));
    const QStringList before = QDir(world.path(folder)).entryList(QDir::Files | QDir::Hidden);
    const QByteArray bytes = world.readFile(folder + "/cookies.sqlite");

    for (const bool running : {false, true})
        QCOMPARE(CookieDatabase(file, format).sites(running).sites.size(), 5);

    QCOMPARE(QDir(world.path(folder)).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(world.readFile(folder + "/cookies.sqlite"), bytes);
}

void UrlCacheStoresTest::foreignFileGivesNothing() {
    TestWorld world;
    world.writeFile("garbage", QByteArray(5000, 'g'));
    world.writeFile("truncated", QByteArray("SQLite format 3\0", 16) + QByteArray(80, '\0'));
    QVERIFY(createChromiumCookies(world.path("chromium"), kRows));
    const struct {
        const char* file;
        CookieDatabase::Format format;
    } cases[] = {
        {"garbage", CookieDatabase::Format::Chromium},
        {"truncated", CookieDatabase::Format::Firefox},
        {"missing", CookieDatabase::Format::Chromium},
        {"chromium", CookieDatabase::Format::Firefox},  // the other browser's schema
    };
    for (const auto& entry : cases) {
        const QString file = world.path(entry.file);
        const QByteArray before = world.readFile(entry.file);
        const CookieDatabase database(file, entry.format);
        QVERIFY2(database.sites(false).sites.isEmpty(), entry.file);
        QVERIFY2(!database.removeSite(site("a.test", "/")), entry.file);
        QCOMPARE(world.readFile(entry.file), before);
    }
    QVERIFY(!QFile::exists(world.path("missing")));
}

void UrlCacheStoresTest::chromiumRunning_data() {
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("running");
    const QByteArray pid = QByteArray::number(qint64(getpid()));
    QTest::newRow("no lock") << QByteArray() << false;
    QTest::newRow("live process here") << hostName() + '-' + pid << true;
    QTest::newRow("dead process here") << hostName() + '-' + kDeadPid << false;
    QTest::newRow("other host") << hostName() + "-elsewhere-" + pid << true;
    QTest::newRow("garbage") << QByteArray("garbage") << false;
    QTest::newRow("no pid") << hostName() + '-' << false;
}

void UrlCacheStoresTest::chromiumRunning() {
    QFETCH(QByteArray, lock);
    QFETCH(bool, running);
    TestWorld world;
    if (!lock.isEmpty())
        QVERIFY(QFile::link(QString::fromUtf8(lock), world.path("SingletonLock")));
    QCOMPARE(RunningBrowser::chromiumRuns(world.root()), running);
}

void UrlCacheStoresTest::firefoxRunning_data() {
    QTest::addColumn<bool>("parentLock");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QByteArray>("lockLink");
    QTest::addColumn<bool>("running");
    const QByteArray pid = QByteArray::number(qint64(getpid()));
    QTest::newRow("nothing") << false << false << QByteArray() << false;
    QTest::newRow("unlocked parent lock") << true << false << QByteArray() << false;
    QTest::newRow("locked parent lock") << true << true << QByteArray() << true;
    QTest::newRow("stale link after quit") << true << false << "127.0.0.1:+" + kDeadPid << false;
    QTest::newRow("link to live process") << false << false << "127.0.0.1:+" + pid << true;
}

void UrlCacheStoresTest::firefoxRunning() {
    QFETCH(bool, parentLock);
    QFETCH(bool, locked);
    QFETCH(QByteArray, lockLink);
    QFETCH(bool, running);
    TestWorld world;
    int holder = -1;
    if (parentLock)
        world.writeFile(".parentlock", QByteArray());
    if (locked) {
        // A lock of its own open file, which the check's separate descriptor sees as another
        // owner's, as it sees Firefox's.
        holder = ::open(QFile::encodeName(world.path(".parentlock")).constData(), O_RDWR);
        QVERIFY(holder >= 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(holder, F_OFD_SETLK, &lock), 0);
    }
    if (!lockLink.isEmpty())
        QVERIFY(QFile::link(QString::fromUtf8(lockLink), world.path("lock")));
    QCOMPARE(RunningBrowser::firefoxRuns(world.root()), running);
    if (holder >= 0)
        ::close(holder);
}

QTEST_GUILESS_MAIN(UrlCacheStoresTest)
#include "tst_urlcachestores.moc"
