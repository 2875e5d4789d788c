#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <optional>

#include "BrowserStoreFixtures.h"
#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
#include "TestWorld.h"
#include "browser/FirefoxFormHistory.h"
#include "browser/FirefoxPlaces.h"
#include "platform/SqliteDatabase.h"

namespace {

// What is done to a profile's stores, for the tables of cases: a removal, or the listing of
// what it would remove.
enum class Operation {
    TypedAddresses,
    RemoveTyped,
    RemoveVisited,
    RemoveEntries,
    ListTyped,
    ListVisited,
    ListEntries
};

// The listing of what a removal would remove.
std::optional<Operation> listingOf(Operation removal) {
    switch (removal) {
        case Operation::RemoveTyped:
            return Operation::ListTyped;
        case Operation::RemoveVisited:
            return Operation::ListVisited;
        case Operation::RemoveEntries:
            return Operation::ListEntries;
        default:
            return std::nullopt;
    }
}

// The pages Firefox visits, in this order (the first one twice, before and after the others).
const QString kTypedAndLinked = "http://127.0.0.1/typed-and-linked";
const QString kTypedOnce = "http://127.0.0.1/typed-once";
const QString kBookmarked = "http://localhost/bookmarked";
const QString kLinked = "http://localhost/linked";

// A 1×1 PNG, so that Firefox keeps an icon for each page.
const QByteArray kIcon = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg"
    "==");

// Every column of moz_bookmarks as Firefox ESR 153 has them.
const char* const kBookmarksSql = "SELECT * FROM moz_bookmarks ORDER BY id";
const int kBookmarkColumns = 13;

const QByteArray kLogins = R"({"nextId":2,"logins":[{"id":1,"hostname":"http://127.0.0.1"}]})";

QString outcomeText(StoreOutcome outcome) {
    switch (outcome) {
        case StoreOutcome::Changed:
            return "Changed";
        case StoreOutcome::Absent:
            return "Absent";
        case StoreOutcome::BrowserRunning:
            return "BrowserRunning";
        case StoreOutcome::UnknownSchema:
            return "UnknownSchema";
        case StoreOutcome::Failed:
            return "Failed";
        case StoreOutcome::Link:
            return "Link";
        case StoreOutcome::NotUtf8:
            return "NotUtf8";
        case StoreOutcome::NulBytes:
            return "NulBytes";
        case StoreOutcome::Damaged:
            return "Damaged";
        case StoreOutcome::Locked:
            return "Locked";
        case StoreOutcome::NewerVersion:
            return "NewerVersion";
    }
    return {};
}

TraceListing listing(Operation operation, const QString& profile) {
    switch (operation) {
        case Operation::ListTyped:
            return FirefoxPlaces(profile).listTyped();
        case Operation::ListVisited:
            return FirefoxPlaces(profile).listVisited();
        default:
            return FirefoxFormHistory(profile).listEntries();
    }
}

// Each entry of a listing as "<what> | <what survives>".
QStringList entryLines(const TraceListing& listing) {
    QStringList lines;
    for (const TraceEntry& entry : listing.entries)
        lines.append(entry.survives.isEmpty() ? entry.what : entry.what + " | " + entry.survives);
    return lines;
}

QString perform(Operation operation, const QString& profile) {
    switch (operation) {
        case Operation::TypedAddresses: {
            const auto addresses = FirefoxPlaces(profile).typedAddresses();
            return addresses ? addresses->join(' ') : "none";
        }
        case Operation::RemoveTyped:
            return outcomeText(FirefoxPlaces(profile).removeTyped());
        case Operation::RemoveVisited:
            return outcomeText(FirefoxPlaces(profile).removeVisited());
        case Operation::RemoveEntries:
            return outcomeText(FirefoxFormHistory(profile).removeEntries());
        case Operation::ListTyped:
        case Operation::ListVisited:
        case Operation::ListEntries:
            return outcomeText(listing(operation, profile).outcome);
    }
    return {};
}

// Each row of a query, its first columns joined by '|'.
QStringList rows(const QString& file, const char* sql, int columnCount = 1) {
    SqliteDatabase database;
    if (!database.openExisting(file, SqliteDatabase::Access::ReadOnly))
        return {"not opened"};
    SqliteStatement statement(database.handle(), sql);
    QStringList result;
    while (statement.next()) {
        QStringList columns;
        for (int column = 0; column < columnCount; ++column)
            columns.append(statement.text(column));
        result.append(columns.join('|'));
    }
    if (statement.failed())
        result.append("failed: " + database.lastError());
    return result;
}

bool execute(const QString& file, const QString& sql) {
    SqliteDatabase database;
    return database.openExisting(file, SqliteDatabase::Access::ReadWrite) &&
           database.execute(sql.toUtf8().constData());
}

QByteArray bytesOf(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("missing");
}

// The names and contents of every file in the folder, for comparing before and after.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, bytesOf(folder + '/' + name));
    return files;
}

}  // namespace

Q_DECLARE_METATYPE(Operation)

// Firefox's history and form entries: stores made by the real Firefox ESR on a loopback site,
// cleaned, and opened by Firefox again.
class FirefoxStoresTest : public QObject {
    Q_OBJECT

    LoopbackSite m_site;
    TestWorld m_template;
    bool m_haveFirefox = false;

    static QString profileIn(const TestWorld& world) {
        return world.configHome() + "/mozilla/firefox/test.profile";
    }
    QString address(const QString& page) const {
        const QUrl url(page);
        return m_site.url(url.host(), url.path());
    }
    // A copy of the profile Firefox made, in a world of its own.
    std::unique_ptr<TestWorld> copyOfProfile() const {
        auto world = std::make_unique<TestWorld>();
        return BrowserStoreFixtures::copyFolder(profileIn(m_template), profileIn(*world))
                   ? std::move(world)
                   : nullptr;
    }
    // The loopback pages as "<host><path> typed=<t> visits=<visit_count> rows=<visits>".
    QStringList pages(const QString& profile) const {
        QStringList result;
        for (const QString& row :
             rows(profile + "/places.sqlite",
                  "SELECT url, typed, visit_count, (SELECT count(*) FROM moz_historyvisits v WHERE"
                  " v.place_id = p.id) FROM moz_places p WHERE url LIKE 'http://%' ORDER BY url",
                  4)) {
            const QStringList columns = row.split('|');
            const QUrl url(columns.value(0));
            result.append(QString("%1%2 typed=%3 visits=%4 rows=%5")
                              .arg(url.host(), url.path(), columns.value(1), columns.value(2),
                                   columns.value(3)));
        }
        return result;
    }
    QString placeId(const QString& page) const {
        return QString("(SELECT id FROM moz_places WHERE url = '%1')").arg(address(page));
    }
    void requireFirefox() const {
        if (!m_haveFirefox)
            QSKIP("firefox-esr is not installed (scripts/install-deps.sh installs it)");
    }

  private slots:
    void initTestCase();
    void typedAddressesMostRecentFirst();
    void removeTypedKeepsUntypedHistoryAndBookmarks();
    void removeVisitedKeepsOnlyBookmarkedPages();
    void removeEntriesKeepsPasswords();
    void firefoxOpensCleanedProfile();
    void listingsTellWhatTheCleanTakes_data();
    void listingsTellWhatTheCleanTakes();
    void listingLeavesALeftoverLogAsItWas();
    void missingStores_data();
    void missingStores();
    void unknownSchemaLeftAlone_data();
    void unknownSchemaLeftAlone();
    void lockedDatabaseLeftAlone_data();
    void lockedDatabaseLeftAlone();
    void linkedDatabaseNotFollowed_data();
    void linkedDatabaseNotFollowed();
};

void FirefoxStoresTest::initTestCase() {
    QVERIFY(m_site.isListening());
    if (HeadlessBrowser::program(HeadlessBrowser::Kind::Firefox).isEmpty())
        return;
    m_site.serveByDefault("text/html",
                          "<html><head><title>page</title><link rel='icon' href='/icon.png'>"
                          "</head><body>page</body></html>");
    m_site.serve("/icon.png", "image/png", kIcon);
    HeadlessBrowser firefox(HeadlessBrowser::Kind::Firefox, m_template.environment());
    QVERIFY(firefox.createProfile());
    for (const QString& page : {kTypedOnce, kTypedAndLinked, kBookmarked, kLinked, kTypedAndLinked})
        QVERIFY2(firefox.visit(address(page)), qPrintable(page));
    const QString places = profileIn(m_template) + "/places.sqlite";
    // What was typed in the address bar goes to moz_inputhistory, as Firefox puts it there.
    QVERIFY(BrowserStoreFixtures::markTyped(
        places, {address(kTypedOnce), address(kTypedAndLinked), address(kBookmarked)}));
    QVERIFY(BrowserStoreFixtures::bookmark(places, address(kBookmarked), "dorvaneKept1"));
    QVERIFY(execute(places, QString("INSERT INTO moz_inputhistory VALUES (%1, '127.0', 1);"
                                    "INSERT INTO moz_inputhistory VALUES (%2, 'loc', 0.5);")
                                    .arg(placeId(kTypedOnce), placeId(kLinked)) +
                                QString("INSERT INTO moz_anno_attributes (name) VALUES"
                                        " ('dorvane/note');"
                                        "INSERT INTO moz_annos (place_id, anno_attribute_id,"
                                        " content) VALUES (%1, last_insert_rowid(), 'note');")
                                    .arg(placeId(kLinked))));
    // Firefox run headless with --screenshot keeps no page icon; the loopback pages get the
    // rows Firefox writes for a page icon and for each host's root icon (/favicon.ico).
    const QString localhost = m_site.origin("localhost");
    const QString loopback = m_site.origin("127.0.0.1");
    QVERIFY(
        execute(profileIn(m_template) + "/favicons.sqlite",
                QString("ATTACH DATABASE '%1' AS places;"
                        "INSERT INTO moz_icons (id, icon_url, fixed_icon_url_hash, width, root)"
                        " VALUES (101, '%2icon.png', 0, 16, 0), (102, '%2favicon.ico', 0, 16, 1),"
                        " (103, '%3favicon.ico', 0, 16, 1);"
                        "INSERT INTO moz_pages_w_icons (page_url, page_url_hash) SELECT url,"
                        " url_hash FROM places.moz_places WHERE url LIKE 'http://%';"
                        "INSERT INTO moz_icons_to_pages (page_id, icon_id) SELECT id, 101 FROM"
                        " moz_pages_w_icons WHERE page_url LIKE 'http://%';")
                    .arg(places, loopback, localhost)));
    QVERIFY(BrowserStoreFixtures::createFormHistory(profileIn(m_template) + "/formhistory.sqlite"));
    m_template.writeFile("config/mozilla/firefox/test.profile/logins.json", kLogins);
    m_haveFirefox = true;
}

void FirefoxStoresTest::typedAddressesMostRecentFirst() {
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QStringList expected{address(kTypedAndLinked), address(kLinked), address(kBookmarked),
                               address(kTypedOnce)};
    QCOMPARE(FirefoxPlaces(profileIn(*world)).typedAddresses(), expected);
}

void FirefoxStoresTest::removeTypedKeepsUntypedHistoryAndBookmarks() {
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QString places = profile + "/places.sqlite";
    const QStringList bookmarks = rows(places, kBookmarksSql, kBookmarkColumns);

    QCOMPARE(FirefoxPlaces(profile).removeTyped(), StoreOutcome::Changed);

    QCOMPARE(FirefoxPlaces(profile).typedAddresses(), QStringList());
    // The typed page with no other visit is gone; one also reached by a link stays as history.
    QCOMPARE(pages(profile), QStringList({"127.0.0.1/typed-and-linked typed=0 visits=1 rows=1",
                                          "localhost/bookmarked typed=0 visits=0 rows=0",
                                          "localhost/linked typed=0 visits=1 rows=1"}));
    QCOMPARE(rows(places, "SELECT count(*) FROM moz_inputhistory"), QStringList("0"));
    QCOMPARE(rows(places, "SELECT content FROM moz_annos"), QStringList("note"));
    QCOMPARE(rows(places, kBookmarksSql, kBookmarkColumns), bookmarks);
    QCOMPARE(rows(places, "PRAGMA foreign_key_check"), QStringList());
}

void FirefoxStoresTest::removeVisitedKeepsOnlyBookmarkedPages() {
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QString places = profile + "/places.sqlite";
    const QString favicons = profile + "/favicons.sqlite";
    const QStringList bookmarks = rows(places, kBookmarksSql, kBookmarkColumns);
    const char* iconPagesSql = "SELECT page_url FROM moz_pages_w_icons ORDER BY page_url";
    QVERIFY(rows(favicons, iconPagesSql).contains(address(kLinked)));

    QCOMPARE(FirefoxPlaces(profile).removeVisited(), StoreOutcome::Changed);

    QCOMPARE(pages(profile), QStringList("localhost/bookmarked typed=0 visits=0 rows=0"));
    QCOMPARE(rows(places,
                  "SELECT last_visit_date IS NULL FROM moz_places"
                  " WHERE url LIKE 'http://%'"),
             QStringList("1"));
    for (const char* table : {"moz_historyvisits", "moz_inputhistory", "moz_annos"})
        QCOMPARE(rows(places, qPrintable(QString("SELECT count(*) FROM %1").arg(table))),
                 QStringList("0"));
    // Firefox's own bookmarks (pages never visited) stay with the one kept here.
    QCOMPARE(rows(places, kBookmarksSql, kBookmarkColumns), bookmarks);
    QCOMPARE(rows(places, "SELECT count(*) FROM moz_places WHERE foreign_count = 0"),
             QStringList("0"));
    const QStringList origins = rows(places, "SELECT host FROM moz_origins");
    QVERIFY(origins.contains(QUrl(address(kBookmarked)).authority()));
    QVERIFY(!origins.contains(QUrl(address(kTypedOnce)).authority()));
    // Icons stay only for pages still there, root icons for hosts still there.
    for (const QString& page : rows(favicons, iconPagesSql))
        QVERIFY2(rows(places, "SELECT url FROM moz_places").contains(page), qPrintable(page));
    QVERIFY(!rows(favicons, iconPagesSql).contains(address(kLinked)));
    QCOMPARE(rows(favicons, "SELECT id FROM moz_icons WHERE id > 100 ORDER BY id"),
             QStringList({"101", "103"}));
    QCOMPARE(rows(places, "PRAGMA foreign_key_check"), QStringList());
    QCOMPARE(rows(favicons, "PRAGMA foreign_key_check"), QStringList());
    // secure_delete and the emptied log: no removed address is left anywhere in the files.
    for (const QString& file : QDir(profile).entryList({"places.sqlite*", "favicons.sqlite*"}))
        QVERIFY2(!bytesOf(profile + '/' + file).contains("/typed-once"), qPrintable(file));
}

void FirefoxStoresTest::removeEntriesKeepsPasswords() {
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QString file = profile + "/formhistory.sqlite";

    QCOMPARE(FirefoxFormHistory(profile).removeEntries(), StoreOutcome::Changed);

    for (const char* sql :
         {"SELECT count(*) FROM moz_formhistory", "SELECT count(*) FROM moz_sources",
          "SELECT count(*) FROM moz_history_to_sources"})
        QCOMPARE(rows(file, sql), QStringList("0"));
    // secure_delete: the text is not left in a free page of the file.
    QVERIFY(!bytesOf(file).contains("dorvane-secret"));
    QCOMPARE(bytesOf(profile + "/logins.json"), kLogins);
}

void FirefoxStoresTest::firefoxOpensCleanedProfile() {
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QString places = profile + "/places.sqlite";
    const char* bookmarksSql =
        "SELECT guid, title, (SELECT url FROM moz_places WHERE id = fk)"
        " FROM moz_bookmarks ORDER BY guid";
    const QStringList bookmarks = rows(places, bookmarksSql, 3);
    QCOMPARE(FirefoxPlaces(profile).removeTyped(), StoreOutcome::Changed);
    QCOMPARE(FirefoxPlaces(profile).removeVisited(), StoreOutcome::Changed);
    QCOMPARE(FirefoxFormHistory(profile).removeEntries(), StoreOutcome::Changed);

    HeadlessBrowser firefox(HeadlessBrowser::Kind::Firefox, world->environment());
    QVERIFY(firefox.visit(address(kLinked)));

    // Firefox replaces a database it finds inconsistent and keeps the old one as *.corrupt.
    const QStringList corrupt =
        QDir(profile).entryList({"*.corrupt", "*corrupt*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(corrupt, QStringList());
    QCOMPARE(rows(places, bookmarksSql, 3), bookmarks);
    QCOMPARE(pages(profile), QStringList({"localhost/bookmarked typed=0 visits=0 rows=0",
                                          "localhost/linked typed=0 visits=1 rows=1"}));
    QCOMPARE(rows(places, "PRAGMA integrity_check"), QStringList("ok"));
}

void FirefoxStoresTest::listingsTellWhatTheCleanTakes_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("entries");
    if (!m_haveFirefox)
        return;
    const QString typedAndLinked = address(kTypedAndLinked);
    QTest::newRow("typed addresses")
        << Operation::RemoveTyped
        << QStringList{"typed " + typedAndLinked + " | its other visits stay in the history",
                       "typed " + address(kBookmarked) + " | its bookmark stays",
                       "typed " + address(kTypedOnce),
                       "address bar text \"127.0\" → " + address(kTypedOnce),
                       "address bar text \"loc\" → " + address(kLinked)};
    QTest::newRow("visited history")
        << Operation::RemoveVisited
        << QStringList{typedAndLinked, address(kLinked),
                       address(kBookmarked) + " | its bookmark stays; only its visits go",
                       address(kTypedOnce)};
    QTest::newRow("form entries") << Operation::RemoveEntries
                                  << QStringList{"form field \"q\": dorvane-secret",
                                                 "form field \"searchbar-history\": loopback"};
}

// A listing names what the clean then takes, changes nothing itself, and finds nothing left.
void FirefoxStoresTest::listingsTellWhatTheCleanTakes() {
    QFETCH(Operation, operation);
    QFETCH(QStringList, entries);
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QMap<QString, QByteArray> before = contents(profile);
    const TraceListing listed = listing(*listingOf(operation), profile);
    QCOMPARE(outcomeText(listed.outcome), "Changed");
    QCOMPARE(entryLines(listed), entries);
    // Byte for byte, and no journal, -wal or -shm file beside a database.
    QCOMPARE(contents(profile), before);

    QCOMPARE(perform(operation, profile), "Changed");
    const TraceListing after = listing(*listingOf(operation), profile);
    QCOMPARE(outcomeText(after.outcome), "Changed");
    QCOMPARE(entryLines(after), QStringList());
}

// A Firefox that ended without closing its database leaves its last changes in the log: the
// listing reads them there, and leaves the log as it found it, not folded into the file.
void FirefoxStoresTest::listingLeavesALeftoverLogAsItWas() {
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QString places = profile + "/places.sqlite";
    sqlite3* firefox = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(places).constData(), &firefox, SQLITE_OPEN_READWRITE,
                             nullptr),
             SQLITE_OK);
    sqlite3_db_config(firefox, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const QByteArray logged = QString(
                                  "PRAGMA journal_mode=WAL; UPDATE moz_places SET url = url ||"
                                  " '?logged' WHERE url = '%1'")
                                  .arg(address(kLinked))
                                  .toUtf8();
    QCOMPARE(sqlite3_exec(firefox, logged.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(firefox);
    QVERIFY(QFileInfo(places + "-wal").size() > 0);
    QVERIFY(QFile::remove(places + "-shm"));
    const QMap<QString, QByteArray> before = contents(profile);

    QVERIFY(
        entryLines(FirefoxPlaces(profile).listVisited()).contains(address(kLinked) + "?logged"));
    QCOMPARE(contents(profile), before);
}

void FirefoxStoresTest::missingStores_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed addresses") << Operation::TypedAddresses << "none";
    QTest::newRow("typed") << Operation::RemoveTyped << "Absent";
    QTest::newRow("visited") << Operation::RemoveVisited << "Absent";
    QTest::newRow("form entries") << Operation::RemoveEntries << "Absent";
}

void FirefoxStoresTest::missingStores() {
    QFETCH(Operation, operation);
    QFETCH(QString, expected);
    TestWorld world;
    const QString profile = profileIn(world);
    QVERIFY(QDir().mkpath(profile));

    // The listing finds the store as the removal does; neither makes a file.
    if (const std::optional<Operation> listed = listingOf(operation))
        QCOMPARE(perform(*listed, profile), expected);
    QCOMPARE(perform(operation, profile), expected);
    QCOMPARE(QDir(profile).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void FirefoxStoresTest::unknownSchemaLeftAlone_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("schema");  // SQL, or the bytes of a file that is no database
    QTest::addColumn<QString>("expected");
    const QByteArray placesWithoutTyped =
        "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, visit_count INTEGER,"
        " last_visit_date INTEGER, foreign_count INTEGER, frecency INTEGER, origin_id INTEGER);"
        "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER,"
        " visit_date INTEGER, visit_type INTEGER);"
        "CREATE TABLE moz_inputhistory (place_id INTEGER, input TEXT, use_count INTEGER);"
        "CREATE TABLE moz_origins (id INTEGER PRIMARY KEY);"
        "INSERT INTO moz_places VALUES (1, 'http://a.test/', 1, 1, 0, 1, 1);"
        "INSERT INTO moz_historyvisits VALUES (1, 1, 1, 2);";
    const QByteArray otherProgram =
        "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
        "INSERT INTO urls VALUES (1, 'http://a.test/');";
    const QByteArray formsWithoutValue =
        "CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT, data TEXT);"
        "INSERT INTO moz_formhistory VALUES (1, 'q', 'x');";
    for (const auto& [name, operation, expected] :
         {std::tuple{"typed addresses", Operation::TypedAddresses, "none"},
          std::tuple{"typed", Operation::RemoveTyped, "UnknownSchema"},
          std::tuple{"visited", Operation::RemoveVisited, "UnknownSchema"}}) {
        QTest::addRow("%s: moz_places without typed", name)
            << operation << "places.sqlite" << placesWithoutTyped << QString(expected);
        QTest::addRow("%s: another program's database", name)
            << operation << "places.sqlite" << otherProgram << QString(expected);
    }
    QTest::newRow("form entries: moz_formhistory without value")
        << Operation::RemoveEntries << "formhistory.sqlite" << formsWithoutValue << "UnknownSchema";
    QTest::newRow("visited: no database at all")
        << Operation::RemoveVisited << "places.sqlite" << QByteArray("plain text, not SQLite")
        << "Damaged";
    QTest::newRow("form entries: no database at all")
        << Operation::RemoveEntries << "formhistory.sqlite" << QByteArray("plain text, not SQLite")
        << "Damaged";
}

void FirefoxStoresTest::unknownSchemaLeftAlone() {
    QFETCH(Operation, operation);
    QFETCH(QString, file);
    QFETCH(QByteArray, schema);
    QFETCH(QString, expected);
    TestWorld world;
    const QString profile = profileIn(world);
    QVERIFY(QDir().mkpath(profile));
    if (schema.startsWith("CREATE")) {
        SqliteDatabase database;
        QVERIFY(database.open(profile + '/' + file));
        QVERIFY(database.execute(schema.constData()));
    } else {
        world.writeFile("config/mozilla/firefox/test.profile/" + file, schema);
    }
    const QMap<QString, QByteArray> before = contents(profile);

    if (const std::optional<Operation> listed = listingOf(operation)) {
        QCOMPARE(perform(*listed, profile), expected);
        QCOMPARE(contents(profile), before);
    }
    QCOMPARE(perform(operation, profile), expected);
    QCOMPARE(contents(profile), before);
}

void FirefoxStoresTest::lockedDatabaseLeftAlone_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed addresses") << Operation::TypedAddresses << "places.sqlite"
                                     << "none";
    QTest::newRow("typed") << Operation::RemoveTyped << "places.sqlite"
                           << "Locked";
    QTest::newRow("visited") << Operation::RemoveVisited << "places.sqlite"
                             << "Locked";
    QTest::newRow("visited, favicons locked") << Operation::RemoveVisited << "favicons.sqlite"
                                              << "Locked";
    QTest::newRow("form entries") << Operation::RemoveEntries << "formhistory.sqlite"
                                  << "Locked";
}

// Firefox opens its databases with an exclusive lock while it runs.
void FirefoxStoresTest::lockedDatabaseLeftAlone() {
    QFETCH(Operation, operation);
    QFETCH(QString, locked);
    QFETCH(QString, expected);
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    SqliteDatabase firefox;
    QVERIFY(firefox.openExisting(profile + '/' + locked, SqliteDatabase::Access::ReadWrite));
    QVERIFY(firefox.execute("PRAGMA locking_mode=EXCLUSIVE"));
    QVERIFY(firefox.execute("BEGIN EXCLUSIVE"));
    const QMap<QString, QByteArray> before = contents(profile);

    if (const std::optional<Operation> listed = listingOf(operation)) {
        QCOMPARE(perform(*listed, profile), expected);
        QCOMPARE(contents(profile), before);
    }
    QCOMPARE(perform(operation, profile), expected);
    QCOMPARE(contents(profile), before);
    QVERIFY(firefox.execute("ROLLBACK"));
}

void FirefoxStoresTest::linkedDatabaseNotFollowed_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("linked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed addresses") << Operation::TypedAddresses << "places.sqlite"
                                     << "none";
    QTest::newRow("typed") << Operation::RemoveTyped << "places.sqlite"
                           << "Link";
    QTest::newRow("visited") << Operation::RemoveVisited << "places.sqlite"
                             << "Link";
    // The history is cleaned; only the icons behind the link are left.
    QTest::newRow("visited, favicons linked") << Operation::RemoveVisited << "favicons.sqlite"
                                              << "Changed";
    QTest::newRow("form entries") << Operation::RemoveEntries << "formhistory.sqlite"
                                  << "Link";
}

// A store that is a symbolic link to a file elsewhere is not one of the profile's own.
void FirefoxStoresTest::linkedDatabaseNotFollowed() {
    QFETCH(Operation, operation);
    QFETCH(QString, linked);
    QFETCH(QString, expected);
    requireFirefox();
    const auto world = copyOfProfile();
    QVERIFY(world);
    const QString profile = profileIn(*world);
    const QString elsewhere = world->path("elsewhere.sqlite");
    QVERIFY(QFile::rename(profile + '/' + linked, elsewhere));
    QVERIFY(QFile::link(elsewhere, profile + '/' + linked));
    const QByteArray before = bytesOf(elsewhere);

    if (const std::optional<Operation> listed = listingOf(operation))
        QCOMPARE(perform(*listed, profile), expected);
    QCOMPARE(perform(operation, profile), expected);
    QCOMPARE(bytesOf(elsewhere), before);
    QVERIFY(!QFile::exists(elsewhere + "-wal") && !QFile::exists(elsewhere + "-journal"));
}

QTEST_GUILESS_MAIN(FirefoxStoresTest)
#include "tst_firefoxstores.moc"
