#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "BrowserStoreFixtures.h"
#include "DrivenChromium.h"
#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
#include "TestWorld.h"
#include "browser/ChromiumFormData.h"
#include "browser/ChromiumHistory.h"
#include "platform/SqliteDatabase.h"

Q_DECLARE_METATYPE(StoreOutcome)

namespace {

const QByteArray kPage =
    "<html><head><title>Loopback page</title></head><body>"
    "<a id='linked' href='/linked'>a link</a> <a id='form' href='/form'>a form</a></body></html>";
const QByteArray kForm =
    "<html><body><form action='/sent' method='get'>"
    "<input name='email' id='email'> <input name='city' id='city'>"
    "<input type='submit' id='send'></form></body></html>";

// What one query over a database gives, each row's columns joined by '|'.
QStringList rows(const QString& path, const char* sql) {
    SqliteDatabase database;
    QStringList result;
    if (!database.openExisting(path, SqliteDatabase::Access::ReadOnly))
        return {"(no database)"};
    SqliteStatement statement(database.handle(), sql);
    while (statement.next())
        result.append(statement.text(0));
    if (statement.failed())
        return {"(" + database.lastError() + ")"};
    return result;
}

bool run(const QString& path, const char* sql) {
    SqliteDatabase database;
    return database.openExisting(path, SqliteDatabase::Access::ReadWrite) && database.execute(sql);
}

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Every file of the profile folder, by name, with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System))
        files.insert(name, bytes(folder + '/' + name));
    return files;
}

enum class Store { TypedHistory, VisitedHistory, FormEntries };

StoreOutcome clean(Store store, const QString& profile) {
    switch (store) {
        case Store::TypedHistory:
            return ChromiumHistory(profile).removeTyped();
        case Store::VisitedHistory:
            return ChromiumHistory(profile).removeVisited();
        case Store::FormEntries:
            return ChromiumFormData(profile).removeEntries();
    }
    return StoreOutcome::Failed;
}

TraceListing listing(Store store, const QString& profile) {
    switch (store) {
        case Store::TypedHistory:
            return ChromiumHistory(profile).listTyped();
        case Store::VisitedHistory:
            return ChromiumHistory(profile).listVisited();
        case Store::FormEntries:
            return ChromiumFormData(profile).listEntries();
    }
    return {};
}

// Each entry as "<what> | <what survives>", a file by its name and "(<size>)".
QStringList entryLines(const TraceListing& listing, const QString& profile) {
    QStringList lines;
    for (const TraceEntry& entry : listing.entries) {
        QString line = entry.what;
        if (entry.isFile) {
            line = QFileInfo(entry.what).fileName();
            if (QFileInfo(entry.what).path() != profile ||
                entry.bytes != QFileInfo(entry.what).size())
                line += " (elsewhere, or not its size)";
        }
        lines.append(entry.survives.isEmpty() ? line : line + " | " + entry.survives);
    }
    return lines;
}

}  // namespace

Q_DECLARE_METATYPE(Store)

// The history and form stores of a profile that a real Chromium filled on a loopback site:
// three addresses typed (one of them bookmarked), a link followed, a form filled in and sent.
class TestChromiumStores : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();

    void listsTypedAddresses();
    void removeTypedKeepsWhatWasNotTyped();
    void removeVisitedKeepsOnlyBookmarks();
    void removeEntriesKeepsPasswords();
    void listingsTellWhatTheCleanTakes_data();
    void listingsTellWhatTheCleanTakes();
    void leavesAStoreItCannotChangeAlone_data();
    void leavesAStoreItCannotChangeAlone();

  private:
    QString url(const QString& path) const { return m_site.url("127.0.0.1", path); }
    QString file(const char* name) const { return m_profile + '/' + QLatin1String(name); }
    // Adds an omnibox shortcut as the browser keeps one, for text typed and the address chosen.
    void addShortcut(const QString& text, const QString& address) const;

    LoopbackSite m_site;
    TestWorld m_world;
    QString m_fixture;  // the profile as the browser left it
    QString m_profile;  // this test's copy
};

void TestChromiumStores::initTestCase() {
    if (HeadlessBrowser::program(HeadlessBrowser::Kind::Chromium).isEmpty())
        QSKIP("Debian's chromium is not installed: these tests need the real browser's stores");
    QVERIFY(m_site.isListening());
    m_site.serveByDefault("text/html", kPage);
    m_site.serve("/form", "text/html", kForm);
    const QString userData = m_world.path("fixture");
    m_fixture = userData + "/Default";
    const QJsonObject bookmark{{"type", "url"}, {"name", "Kept"}, {"url", url("/bookmarked")}};
    const QJsonObject bar{
        {"type", "folder"}, {"name", "Bookmarks bar"}, {"children", QJsonArray{bookmark}}};
    m_world.writeFile(
        "fixture/Default/Bookmarks",
        QJsonDocument(QJsonObject{{"version", 1}, {"roots", QJsonObject{{"bookmark_bar", bar}}}})
            .toJson());

    DrivenChromium browser(userData);
    QVERIFY(browser.start());
    QVERIFY(browser.navigate(url("/typed-a"), "typed"));
    QVERIFY(browser.clickAndWait("linked"));
    QVERIFY(browser.navigate(url("/bookmarked"), "typed"));
    QVERIFY(browser.navigate(url("/typed-b"), "typed"));
    QVERIFY(browser.clickAndWait("form"));
    QVERIFY(browser.type("email", "someone@example.org"));
    QVERIFY(browser.type("city", "Springfield"));
    QVERIFY(browser.clickAndWait("send"));
    QVERIFY(browser.close());
    QVERIFY(QFile::exists(m_fixture + "/History"));
}

void TestChromiumStores::init() {
    // A user-data folder of its own, so that the browser can be started on the copy.
    QString userData = m_world.path(QStringLiteral("copy-%1").arg(QTest::currentTestFunction()));
    if (const char* row = QTest::currentDataTag())
        userData += '-' + QString::number(qHash(QLatin1String(row)));
    m_profile = userData + "/Default";
    QDir(m_profile).removeRecursively();
    QVERIFY(QDir().mkpath(m_profile));
    for (const QString& name : QDir(m_fixture).entryList(QDir::Files))
        QVERIFY(QFile::copy(m_fixture + '/' + name, m_profile + '/' + name));
}

void TestChromiumStores::addShortcut(const QString& text, const QString& address) const {
    QVERIFY(BrowserStoreFixtures::addShortcut(file("Shortcuts"), text, address));
}

void TestChromiumStores::listsTypedAddresses() {
    const ChromiumHistory history(m_profile);
    QCOMPARE(history.typedAddresses(),
             QStringList({url("/typed-b"), url("/bookmarked"), url("/typed-a")}));
    // A typed visit counts even when the count was never raised (imported or synced history).
    QVERIFY(run(file("History"), "UPDATE urls SET typed_count = 0 WHERE url LIKE '%/typed-b'"));
    QCOMPARE(history.typedAddresses(),
             QStringList({url("/typed-b"), url("/bookmarked"), url("/typed-a")}));
    addShortcut("sho", url("/shortcut"));
    addShortcut("typ", url("/typed-a"));
    QCOMPARE(history.typedAddresses(),
             QStringList({url("/typed-b"), url("/bookmarked"), url("/typed-a"), url("/shortcut")}));
    QCOMPARE(ChromiumHistory(m_world.path("nowhere")).typedAddresses(), std::nullopt);
}

void TestChromiumStores::removeTypedKeepsWhatWasNotTyped() {
    addShortcut("sho", url("/shortcut"));
    const QByteArray bookmarks = bytes(file("Bookmarks"));
    QCOMPARE(ChromiumHistory(m_profile).removeTyped(), StoreOutcome::Changed);

    QCOMPARE(ChromiumHistory(m_profile).typedAddresses(), QStringList());
    QCOMPARE(rows(file("History"), "SELECT url || '|' || typed_count FROM urls ORDER BY id"),
             QStringList({url("/linked") + "|0", url("/bookmarked") + "|0", url("/form") + "|0",
                          url("/sent?email=someone%40example.org&city=Springfield") + "|0"}));
    // Every visit that stays belongs to an address that stays, and none of them was typed.
    QCOMPARE(rows(file("History"),
                  "SELECT count(*) FROM visits WHERE transition & 255 = 1 OR "
                  "url NOT IN (SELECT id FROM urls)"),
             QStringList("0"));
    QCOMPARE(rows(file("History"),
                  "SELECT count(*) FROM segments WHERE url_id NOT IN "
                  "(SELECT id FROM urls)"),
             QStringList("0"));
    QCOMPARE(rows(file("Shortcuts"), "SELECT count(*) FROM omni_box_shortcuts"), QStringList("0"));
    QCOMPARE(bytes(file("Bookmarks")), bookmarks);
    // Nothing of the typed addresses is left in the file's free space.
    QVERIFY(!bytes(file("History")).contains("typed-a"));
    QVERIFY(!bytes(file("Shortcuts")).contains("/shortcut"));
}

void TestChromiumStores::removeVisitedKeepsOnlyBookmarks() {
    const QMap<QString, QByteArray> before = snapshot(m_profile);
    QVERIFY(before.contains("Top Sites"));
    QCOMPARE(ChromiumHistory(m_profile).removeVisited(), StoreOutcome::Changed);

    QCOMPARE(rows(file("History"),
                  "SELECT url || '|' || visit_count || '|' || typed_count || "
                  "'|' || last_visit_time FROM urls"),
             QStringList(url("/bookmarked") + "|0|0|0"));
    for (const char* table :
         {"visits", "visit_source", "segments", "segment_usage", "keyword_search_terms",
          "content_annotations", "context_annotations", "clusters_and_visits"})
        QCOMPARE(rows(file("History"), QByteArray("SELECT count(*) FROM ") + table),
                 QStringList("0"));
    for (const char* gone : {"Top Sites", "Shortcuts", "Network Action Predictor"})
        QVERIFY2(!QFile::exists(file(gone)), gone);
    for (const char* kept : {"Bookmarks", "Login Data", "Web Data", "Cookies"})
        QVERIFY2(bytes(file(kept)) == before.value(kept), kept);
    QVERIFY(!bytes(file("History")).contains("/linked"));
    QVERIFY(!bytes(file("History")).contains("Springfield"));

    // The browser takes the cleaned file as its own: it adds to it, bookmarked row and all.
    DrivenChromium browser(QFileInfo(m_profile).path());
    QVERIFY(browser.start());
    QVERIFY(browser.navigate(url("/after"), "typed"));
    QVERIFY(browser.close());
    QCOMPARE(rows(file("History"), "SELECT url FROM urls ORDER BY id"),
             QStringList({url("/bookmarked"), url("/after")}));
}

void TestChromiumStores::removeEntriesKeepsPasswords() {
    QCOMPARE(rows(file("Web Data"),
                  "SELECT name || '|' || value FROM autofill UNION ALL "
                  "SELECT name || '|' || value FROM autocomplete ORDER BY 1"),
             QStringList({"city|Springfield", "email|someone@example.org"}));
    const QByteArray logins = bytes(file("Login Data"));
    QCOMPARE(ChromiumFormData(m_profile).removeEntries(), StoreOutcome::Changed);
    QCOMPARE(rows(file("Web Data"),
                  "SELECT count(*) FROM autofill UNION ALL "
                  "SELECT count(*) FROM autocomplete"),
             QStringList({"0", "0"}));
    QVERIFY(!bytes(file("Web Data")).contains("Springfield"));
    QCOMPARE(bytes(file("Login Data")), logins);
}

void TestChromiumStores::listingsTellWhatTheCleanTakes_data() {
    QTest::addColumn<Store>("store");
    QTest::addColumn<QStringList>("entries");
    const QString sent = url("/sent?email=someone%40example.org&city=Springfield");
    QTest::newRow("typed addresses")
        << Store::TypedHistory
        << QStringList{"typed " + url("/typed-b"),
                       "typed " + url("/bookmarked") + " | its bookmark stays",
                       "typed " + url("/typed-a"), "shortcut \"sho\" → " + url("/shortcut")};
    QTest::newRow("visited history")
        << Store::VisitedHistory
        << QStringList{sent,
                       url("/form"),
                       url("/typed-b"),
                       url("/bookmarked") + " | its bookmark stays; only its visits go",
                       url("/linked"),
                       url("/typed-a"),
                       "Top Sites",
                       "Top Sites-journal",
                       "Shortcuts"};
    QTest::newRow("form entries") << Store::FormEntries
                                  << QStringList{"form field \"city\": Springfield",
                                                 "form field \"email\": someone@example.org"};
}

// A listing names what the clean then takes, changes nothing itself, and finds nothing left.
void TestChromiumStores::listingsTellWhatTheCleanTakes() {
    QFETCH(Store, store);
    QFETCH(QStringList, entries);
    addShortcut("sho", url("/shortcut"));
    const QMap<QString, QByteArray> before = snapshot(m_profile);
    const TraceListing listed = listing(store, m_profile);
    QCOMPARE(listed.outcome, StoreOutcome::Changed);
    QCOMPARE(entryLines(listed, m_profile), entries);
    // Byte for byte, and no journal, -wal or -shm file beside a store.
    QCOMPARE(snapshot(m_profile), before);

    QCOMPARE(clean(store, m_profile), StoreOutcome::Changed);
    const TraceListing after = listing(store, m_profile);
    QCOMPARE(after.outcome, StoreOutcome::Changed);
    QCOMPARE(entryLines(after, m_profile), QStringList());
}

void TestChromiumStores::leavesAStoreItCannotChangeAlone_data() {
    QTest::addColumn<Store>("store");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("change");  // SQL run on the file first, or how it is changed
    QTest::addColumn<StoreOutcome>("outcome");

    const QString noTypedCount = "ALTER TABLE urls DROP COLUMN typed_count";
    const QString renamedKey = "ALTER TABLE keyword_search_terms RENAME COLUMN url_id TO page_id";
    QTest::newRow("urls without typed_count, typed")
        << Store::TypedHistory << "History" << noTypedCount << StoreOutcome::UnknownSchema;
    QTest::newRow("urls without typed_count, visited")
        << Store::VisitedHistory << "History" << noTypedCount << StoreOutcome::UnknownSchema;
    QTest::newRow("search terms keyed otherwise")
        << Store::TypedHistory << "History" << renamedKey << StoreOutcome::UnknownSchema;
    QTest::newRow("shortcuts of another layout")
        << Store::TypedHistory << "Shortcuts"
        << "DROP TABLE omni_box_shortcuts; "
           "CREATE TABLE omni_box_shortcuts (id VARCHAR PRIMARY KEY, address VARCHAR)"
        << StoreOutcome::UnknownSchema;
    QTest::newRow("no form entry table")
        << Store::FormEntries << "Web Data"
        << "DROP TABLE autofill; DROP TABLE autocomplete" << StoreOutcome::UnknownSchema;
    QTest::newRow("history locked by another program") << Store::VisitedHistory << "History"
                                                       << "lock" << StoreOutcome::Locked;
    QTest::newRow("shortcuts locked by another program") << Store::TypedHistory << "Shortcuts"
                                                         << "lock" << StoreOutcome::Locked;
    QTest::newRow("form data locked by another program") << Store::FormEntries << "Web Data"
                                                         << "lock" << StoreOutcome::Locked;
    QTest::newRow("bookmarks unreadable") << Store::VisitedHistory << "Bookmarks"
                                          << "{\"roots\": " << StoreOutcome::Failed;
    QTest::newRow("history is a link") << Store::TypedHistory << "History"
                                       << "link" << StoreOutcome::Link;
    QTest::newRow("no history") << Store::VisitedHistory << "History"
                                << "remove" << StoreOutcome::Absent;
}

void TestChromiumStores::leavesAStoreItCannotChangeAlone() {
    QFETCH(Store, store);
    QFETCH(QString, fileName);
    QFETCH(QString, change);
    QFETCH(StoreOutcome, outcome);
    const QString path = m_profile + '/' + fileName;
    if (fileName == "Shortcuts")
        addShortcut("sho", url("/shortcut"));
    // Another program's lock: exclusive locking mode, kept after its first write.
    SqliteDatabase browser;
    if (change == "lock") {
        QVERIFY(browser.openExisting(path, SqliteDatabase::Access::ReadWrite));
        QVERIFY(
            browser.execute("PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                            "CREATE TABLE held(x); DROP TABLE held; COMMIT"));
    } else if (change == "link") {
        QVERIFY(QFile::rename(path, m_world.path("elsewhere")));
        QVERIFY(QFile::link(m_world.path("elsewhere"), path));
    } else if (change == "remove") {
        QVERIFY(QFile::remove(path));
    } else if (fileName == "Bookmarks") {
        m_world.writeFile(QDir(m_world.root()).relativeFilePath(path), change.toUtf8());
    } else {
        QVERIFY(run(path, change.toUtf8().constData()));
    }
    const QMap<QString, QByteArray> before = snapshot(m_profile);
    const QByteArray linkedTarget = bytes(m_world.path("elsewhere"));

    // The listing finds the store as the clean does.
    QCOMPARE(listing(store, m_profile).outcome, outcome);
    QCOMPARE(snapshot(m_profile), before);
    QCOMPARE(clean(store, m_profile), outcome);
    QCOMPARE(snapshot(m_profile), before);
    QCOMPARE(bytes(m_world.path("elsewhere")), linkedTarget);
}

QTEST_GUILESS_MAIN(TestChromiumStores)
#include "tst_chromiumstores.moc"
