#include "browser/ChromiumHistory.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "browser/BrowserFiles.h"
#include "browser/ChromiumBookmarks.h"
#include "browser/DatabaseSchema.h"
#include "browser/StoreDatabase.h"
#include "browser/StoreReading.h"
#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

namespace {

// A table that refers to visits or urls by id, and the columns that hold the ids.
struct KeyedTable {
    const char* name;
    QStringList keys;
};

// Rows about visits: where they came from, what they showed, how they were grouped.
const QList<KeyedTable>& visitTables() {
    static const QList<KeyedTable> tables{
        {"visit_source", {"id"}},
        {"content_annotations", {"visit_id"}},
        {"context_annotations", {"visit_id"}},
        {"clusters_and_visits", {"visit_id"}},
        {"cluster_visit_duplicates", {"visit_id", "duplicate_visit_id"}},
    };
    return tables;
}

// Rows about addresses: the searches typed into the address bar and the links seen as visited.
const QList<KeyedTable>& urlTables() {
    static const QList<KeyedTable> tables{
        {"keyword_search_terms", {"url_id"}},
        {"visited_links", {"link_url_id"}},
    };
    return tables;
}

// Tables made from the history as a whole: the "most visited" tiles, groups of visits and what
// they are about. They go with all of it.
const char* const kDerivedTables[] = {
    "segments",
    "segment_usage",
    "clusters",
    "cluster_keywords",
    "journeys",
    "journey_history_entries",
    "journey_continuation_queries",
};

// Files beside History that only repeat it: the visited-link table, the new-tab page's most
// visited sites, the omnibox's shortcuts, the prefetcher's typed text, old archives.
const char* const kCompanionFiles[] = {
    "Visited Links",
    "Top Sites",
    "Top Sites-journal",
    "Shortcuts",
    "Shortcuts-journal",
    "Network Action Predictor",
    "Network Action Predictor-journal",
    "History Provider Cache",
    "Archived History",
    "Archived History-journal",
};

// The ids of the typed addresses: a typed count, or a visit whose core transition is TYPED (1).
const char kTypedIdsSql[] =
    "SELECT id FROM main.urls WHERE typed_count > 0"
    " UNION SELECT url FROM main.visits WHERE transition & 255 = 1";

// The bookmarked addresses, from their list bound as JSON text.
const char kBookmarkedJsonSql[] = "SELECT value FROM json_each(?1)";

// Whether a urls row is bookmarked (1) or not (0), given a query of the bookmarked addresses.
QString bookmarkedSql(const char* bookmarked) {
    return QStringLiteral("coalesce(url IN (%1), 0)").arg(QLatin1String(bookmarked));
}

// The counts and times of a bookmarked address that stays: the visited-history clean sets them
// to 0, as the browser leaves such a row when it clears its history.
const char* const kResetColumns[] = {"visit_count", "typed_count", "last_visit_time", "hidden"};

// Every table that has rows of an address, and the column with its id.
QList<KeyedTable> addressRows() {
    return urlTables() + QList<KeyedTable>{{"segments", {"url_id"}}, {"visits", {"url"}}};
}

// Whether the visited-history clean would take anything of a bookmarked urls row: a count or
// time it resets, or a row of another table about it.
QString hasHistorySql(const DatabaseSchema& schema) {
    QStringList conditions;
    for (const char* column : kResetColumns)
        conditions.append(QStringLiteral("%1 <> 0").arg(QLatin1String(column)));
    for (const KeyedTable& table : addressRows())
        if (schema.hasTable(table.name))
            conditions.append(QStringLiteral("EXISTS (SELECT 1 FROM main.%1 WHERE %2 = urls.id)")
                                  .arg(QLatin1String(table.name), table.keys.first()));
    return conditions.join(QLatin1String(" OR "));
}

// Sets what kResetColumns names to 0 on every urls row.
QString resetSql() {
    QStringList columns;
    for (const char* column : kResetColumns)
        columns.append(QStringLiteral("%1 = 0").arg(QLatin1String(column)));
    return QStringLiteral("UPDATE main.urls SET ") + columns.join(QLatin1String(", "));
}

// The addresses bookmarked in the profile, as JSON text; nullopt when the bookmarks cannot be
// read (then nobody can tell what must stay).
std::optional<QString> bookmarksJson(const QString& profileFolder) {
    const std::optional<QStringList> bookmarks = ChromiumBookmarks(profileFolder).addresses();
    if (!bookmarks)
        return std::nullopt;
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(*bookmarks)).toJson(QJsonDocument::Compact));
}

bool knownHistory(const DatabaseSchema& schema) {
    if (!schema.has("urls",
                    {"id", "url", "visit_count", "typed_count", "last_visit_time", "hidden"}) ||
        !schema.has("visits", {"id", "url", "transition"}))
        return false;
    for (const QList<KeyedTable>* tables : {&visitTables(), &urlTables()})
        for (const KeyedTable& table : *tables)
            if (schema.hasTable(table.name) && !schema.has(table.name, table.keys))
                return false;
    return (!schema.hasTable("segments") || schema.has("segments", {"id", "url_id"})) &&
           (!schema.hasTable("visited_links") ||
            schema.has("visited_links", {"top_level_url", "frame_url"}));
}

// A Shortcuts file the browser made but never used has no table at all.
bool knownShortcuts(const DatabaseSchema& schema) {
    return !schema.hasTable("omni_box_shortcuts") ||
           schema.has("omni_box_shortcuts", {"id", "text", "url", "last_access_time"});
}

// Opens a database to read it: read-write but query-only, so that no -wal or -shm file is left
// behind; while the browser holds it locked, as the file stands.
std::unique_ptr<SqliteDatabase> openForReading(const QString& path) {
    auto database = std::make_unique<SqliteDatabase>();
    if (database->openExisting(path, SqliteDatabase::Access::ReadWrite) &&
        database->execute("PRAGMA query_only=1") &&
        database->execute("SELECT count(*) FROM sqlite_master"))
        return database;
    database = std::make_unique<SqliteDatabase>();
    if (database->openExisting(path, SqliteDatabase::Access::Snapshot))
        return database;
    return nullptr;
}

std::optional<QStringList> readAddresses(SqliteDatabase& database, const char* sql) {
    QStringList addresses;
    SqliteStatement statement(database.handle(), sql);
    while (statement.next())
        addresses.append(statement.text(0));
    if (statement.failed())
        return std::nullopt;
    return addresses;
}

bool executeAll(StoreDatabase& database, const QStringList& statements) {
    for (const QString& sql : statements)
        if (!database.execute(sql.toUtf8().constData()))
            return false;
    return true;
}

// Reads rows of an address (bound ?1: the bookmarked ones as JSON text) and whether it is
// bookmarked into entries, a bookmarked one with what of it stays.
bool listAddresses(SqliteDatabase& database, const QString& sql, const QString& bookmarks,
                   const QString& prefix, const QString& bookmarkedStays,
                   QList<TraceEntry>& entries) {
    SqliteStatement statement(database.handle(), sql.toUtf8().constData());
    statement.bind(1, bookmarks);
    while (statement.next())
        entries.append(rowEntry(prefix + statement.text(0),
                                statement.integer(1) != 0 ? bookmarkedStays : QString()));
    return !statement.failed();
}

// Deletes the rows of a table whose ids are among those of source (a temporary table).
QString deleteKeyed(const KeyedTable& table, const char* source) {
    QStringList conditions;
    for (const QString& key : table.keys)
        conditions.append(QStringLiteral("%1 IN (SELECT id FROM temp.%2)").arg(key, source));
    return QStringLiteral("DELETE FROM main.%1 WHERE %2")
        .arg(QLatin1String(table.name), conditions.join(QLatin1String(" OR ")));
}

// Statements for the tables of `tables` that this History has.
QStringList deletesFor(SqliteDatabase& history, const QList<KeyedTable>& tables,
                       const char* source) {
    QStringList statements;
    for (const KeyedTable& table : tables)
        if (DatabaseSchema::of(history).hasTable(table.name))
            statements.append(deleteKeyed(table, source));
    return statements;
}

}  // namespace

ChromiumHistory::ChromiumHistory(QString profileFolder)
    : m_profileFolder(std::move(profileFolder)) {}

QString ChromiumHistory::path(const char* name) const {
    return m_profileFolder + '/' + QLatin1String(name);
}

std::optional<QStringList> ChromiumHistory::typedAddresses() const {
    if (!BrowserFiles::isRegularFile(path("History")))
        return std::nullopt;
    const std::unique_ptr<SqliteDatabase> history = openForReading(path("History"));
    if (!history || !knownHistory(DatabaseSchema::of(*history)))
        return std::nullopt;
    const QByteArray typedSql = QByteArrayLiteral("SELECT url FROM main.urls WHERE id IN (") +
                                kTypedIdsSql + ") ORDER BY last_visit_time DESC, id DESC";
    std::optional<QStringList> addresses = readAddresses(*history, typedSql.constData());
    if (!addresses)
        return std::nullopt;
    // The shortcuts add what the omnibox offers for text once typed; a store that cannot be read
    // adds nothing.
    const std::unique_ptr<SqliteDatabase> shortcuts = BrowserFiles::isRegularFile(path("Shortcuts"))
                                                          ? openForReading(path("Shortcuts"))
                                                          : nullptr;
    if (shortcuts && knownShortcuts(DatabaseSchema::of(*shortcuts)) &&
        DatabaseSchema::of(*shortcuts).hasTable("omni_box_shortcuts")) {
        const std::optional<QStringList> more = readAddresses(
            *shortcuts, "SELECT url FROM main.omni_box_shortcuts ORDER BY last_access_time DESC");
        for (const QString& address : more.value_or(QStringList()))
            if (!addresses->contains(address))
                addresses->append(address);
    }
    return addresses;
}

StoreOutcome ChromiumHistory::beginHistory(StoreDatabase& history) const {
    const StoreOutcome begun = history.begin(path("History"));
    if (begun != StoreOutcome::Changed)
        return begun;
    if (!knownHistory(DatabaseSchema::of(history.database())))
        return StoreOutcome::UnknownSchema;
    // Without knowing what is bookmarked, nothing can be told apart that must stay.
    const std::optional<QString> bookmarks = bookmarksJson(m_profileFolder);
    if (!bookmarks)
        return StoreOutcome::Failed;
    if (!history.execute("CREATE TEMP TABLE bookmarked(url TEXT PRIMARY KEY)"))
        return history.failure();
    SqliteStatement insert(
        history.database().handle(),
        (QByteArrayLiteral("INSERT OR IGNORE INTO temp.bookmarked ") + kBookmarkedJsonSql)
            .constData());
    insert.bind(1, *bookmarks);
    return insert.run() ? StoreOutcome::Changed : history.failure();
}

TraceListing ChromiumHistory::readHistory(StoreReading& history, QString& bookmarks) const {
    const StoreOutcome opened = history.open(path("History"));
    if (opened != StoreOutcome::Changed)
        return {opened, {}, {}};
    if (!knownHistory(history.schema()))
        return {StoreOutcome::UnknownSchema, {}, {}};
    const std::optional<QString> json = bookmarksJson(m_profileFolder);
    if (!json)
        return {StoreOutcome::Failed,
                {},
                QStringLiteral("its bookmarks cannot be read, so what must stay is not known")};
    bookmarks = *json;
    return {};
}

TraceListing ChromiumHistory::listTyped() const {
    StoreReading history;
    QString bookmarks;
    TraceListing listing = readHistory(history, bookmarks);
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    // The shortcuts are emptied in the same clean: when they cannot be, nothing is changed.
    StoreReading shortcuts;
    const StoreOutcome opened = shortcuts.open(path("Shortcuts"));
    if (opened != StoreOutcome::Changed && opened != StoreOutcome::Absent)
        return {opened, {}, {}};
    if (opened == StoreOutcome::Changed && !knownShortcuts(shortcuts.schema()))
        return {StoreOutcome::UnknownSchema, {}, {}};

    const QString typedSql =
        QStringLiteral(
            "SELECT url, %1 FROM main.urls WHERE id IN (%2) ORDER BY last_visit_time "
            "DESC, id DESC")
            .arg(bookmarkedSql(kBookmarkedJsonSql), QLatin1String(kTypedIdsSql));
    if (!listAddresses(history.database(), typedSql, bookmarks, QStringLiteral("typed "),
                       QStringLiteral("its bookmark stays"), listing.entries))
        return {StoreOutcome::Failed, {}, {}};
    if (opened == StoreOutcome::Changed && shortcuts.schema().hasTable("omni_box_shortcuts")) {
        SqliteStatement statement(
            shortcuts.database().handle(),
            "SELECT text, url FROM main.omni_box_shortcuts ORDER BY last_access_time DESC, id");
        while (statement.next())
            listing.entries.append(
                typedTextEntry(QStringLiteral("shortcut"), statement.text(0), statement.text(1)));
        if (statement.failed())
            return {StoreOutcome::Failed, {}, {}};
    }
    return listing;
}

QStringList ChromiumHistory::companionFiles() const {
    QStringList files;
    for (const char* name : kCompanionFiles)
        if (BrowserFiles::isRegularFile(path(name)))
            files.append(path(name));
    return files;
}

TraceListing ChromiumHistory::listVisited() const {
    StoreReading history;
    QString bookmarks;
    TraceListing listing = readHistory(history, bookmarks);
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    // Every address that is not bookmarked goes; a bookmarked one only when it has history. The
    // bookmarked rows are found from the bookmarks through the index of urls, and every row is
    // read once.
    QHash<qint64, bool> bookmarkedWithHistory;
    SqliteStatement bookmarked(
        history.database().handle(),
        QStringLiteral("SELECT urls.id, %1 FROM (%2) AS bookmarked JOIN main.urls ON "
                       "urls.url = bookmarked.value")
            .arg(hasHistorySql(history.schema()), QLatin1String(kBookmarkedJsonSql))
            .toUtf8()
            .constData());
    bookmarked.bind(1, bookmarks);
    while (bookmarked.next())
        bookmarkedWithHistory.insert(bookmarked.integer(0), bookmarked.integer(1) != 0);
    SqliteStatement addresses(history.database().handle(),
                              "SELECT id, coalesce(url, '') FROM main.urls ORDER BY id DESC");
    while (addresses.next()) {
        const auto kept = bookmarkedWithHistory.constFind(addresses.integer(0));
        if (kept == bookmarkedWithHistory.cend())
            listing.entries.append(rowEntry(addresses.text(1)));
        else if (*kept)
            listing.entries.append(rowEntry(
                addresses.text(1), QStringLiteral("its bookmark stays; only its visits go")));
    }
    if (bookmarked.failed() || addresses.failed())
        return {StoreOutcome::Failed, {}, {}};
    for (const QString& file : companionFiles())
        listing.entries.append({file, BrowserFiles::regularFileSize(file), true, {}});
    return listing;
}

StoreOutcome ChromiumHistory::removeTyped() const {
    StoreDatabase history;
    StoreOutcome outcome = beginHistory(history);
    if (outcome != StoreOutcome::Changed)
        return outcome;
    StoreDatabase shortcuts;
    outcome = shortcuts.begin(path("Shortcuts"));
    if (outcome != StoreOutcome::Changed && outcome != StoreOutcome::Absent)
        return outcome;
    const bool hasShortcuts = outcome == StoreOutcome::Changed;
    if (hasShortcuts && !knownShortcuts(DatabaseSchema::of(shortcuts.database())))
        return StoreOutcome::UnknownSchema;

    // Bookmarked addresses keep their row but lose their typed count and typed visits; the
    // others go with all their visits.
    QStringList statements{
        QStringLiteral("CREATE TEMP TABLE typed(id INTEGER PRIMARY KEY, kept INTEGER)"),
        QStringLiteral("INSERT INTO temp.typed SELECT id, %1 FROM main.urls WHERE id IN (%2)")
            .arg(bookmarkedSql("SELECT url FROM temp.bookmarked"), QLatin1String(kTypedIdsSql)),
        QStringLiteral("CREATE TEMP TABLE doomed_urls AS SELECT id FROM temp.typed WHERE kept = 0"),
        QStringLiteral(
            "CREATE TEMP TABLE doomed_visits AS SELECT v.id AS id FROM main.visits v "
            "JOIN temp.typed t ON v.url = t.id WHERE t.kept = 0 OR v.transition & 255 = 1"),
    };
    statements += deletesFor(history.database(), visitTables(), "doomed_visits");
    // Every search typed for a typed address goes, bookmarked or not.
    statements += deletesFor(history.database(), {urlTables().at(0)}, "typed");
    // A link seen as visited names the page it was shown on, too.
    if (DatabaseSchema::of(history.database()).hasTable("visited_links"))
        statements << QStringLiteral(
                          "CREATE TEMP TABLE doomed_addresses AS SELECT url FROM main.urls WHERE "
                          "id IN (SELECT id FROM temp.doomed_urls)")
                   << QStringLiteral(
                          "DELETE FROM main.visited_links WHERE link_url_id IN (SELECT id FROM "
                          "temp.doomed_urls) OR top_level_url IN (SELECT url FROM "
                          "temp.doomed_addresses) OR frame_url IN (SELECT url FROM "
                          "temp.doomed_addresses)");
    if (DatabaseSchema::of(history.database()).hasTable("segments")) {
        if (DatabaseSchema::of(history.database()).hasTable("segment_usage"))
            statements.append(QStringLiteral(
                "DELETE FROM main.segment_usage WHERE segment_id IN (SELECT id FROM main.segments "
                "WHERE url_id IN (SELECT id FROM temp.doomed_urls))"));
        statements.append(deleteKeyed({"segments", {"url_id"}}, "doomed_urls"));
    }
    statements
        << QStringLiteral("DELETE FROM main.visits WHERE id IN (SELECT id FROM temp.doomed_visits)")
        << QStringLiteral("DELETE FROM main.urls WHERE id IN (SELECT id FROM temp.doomed_urls)")
        << QStringLiteral(
               "UPDATE main.urls SET typed_count = 0, visit_count = (SELECT count(*) FROM "
               "main.visits WHERE visits.url = urls.id) WHERE id IN (SELECT id FROM "
               "temp.typed WHERE kept = 1)");
    if (!executeAll(history, statements))
        return history.failure();
    if (hasShortcuts && DatabaseSchema::of(shortcuts.database()).hasTable("omni_box_shortcuts") &&
        !shortcuts.execute("DELETE FROM main.omni_box_shortcuts"))
        return shortcuts.failure();
    outcome = history.commit();
    if (outcome != StoreOutcome::Changed || !hasShortcuts)
        return outcome;
    return shortcuts.commit();
}

StoreOutcome ChromiumHistory::removeVisited() const {
    StoreDatabase history;
    const StoreOutcome outcome = beginHistory(history);
    if (outcome != StoreOutcome::Changed)
        return outcome;
    QStringList statements;
    for (const QList<KeyedTable>* tables : {&visitTables(), &urlTables()})
        for (const KeyedTable& table : *tables)
            if (DatabaseSchema::of(history.database()).hasTable(table.name))
                statements.append(QStringLiteral("DELETE FROM main.%1").arg(table.name));
    for (const char* table : kDerivedTables)
        if (DatabaseSchema::of(history.database()).hasTable(table))
            statements.append(QStringLiteral("DELETE FROM main.%1").arg(table));
    // The rows that stay are kept as the browser keeps them when it clears its history: never
    // visited, never typed.
    statements << QStringLiteral("DELETE FROM main.visits")
               << QStringLiteral("DELETE FROM main.urls WHERE %1 = 0")
                      .arg(bookmarkedSql("SELECT url FROM temp.bookmarked"))
               << resetSql();
    if (!executeAll(history, statements))
        return history.failure();
    const StoreOutcome written = history.commit();
    if (written != StoreOutcome::Changed)
        return written;
    for (const QString& file : companionFiles())
        if (!BrowserFiles::remove(file))
            qCWarning(dorvanePlatformLog) << "could not remove" << file;
    return StoreOutcome::Changed;
}
