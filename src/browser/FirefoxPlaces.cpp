#include "browser/FirefoxPlaces.h"

#include "browser/FirefoxDatabaseChange.h"
#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

namespace {

const char* const kFavicons = "favicons";

// Tables whose rows belong to one page and go with it. Firefox's foreign keys cascade some of
// them; every one is removed by hand so that an older file without those keys is cleaned too.
struct PlaceKey {
    const char* table;
    const char* column;
};
const PlaceKey kKeyedOnPlace[] = {
    {"moz_inputhistory", "place_id"},
    {"moz_annos", "place_id"},
    {"moz_places_extra", "place_id"},
    {"moz_places_metadata", "place_id"},
    {"moz_places_metadata", "referrer_place_id"},
    {"moz_newtab_shortcuts_interaction", "place_id"},
};

// A page typed in the address bar: marked typed, or with a visit of TRANSITION_TYPED.
const char* const kTypedPlaces =
    "SELECT id FROM moz_places WHERE typed <> 0"
    " UNION SELECT place_id FROM moz_historyvisits WHERE visit_type = 2";

// Visit types that Firefox leaves out of visit_count (invalid, embed, download, framed link,
// reload).
const char* const kCountedVisit = "v.visit_type NOT IN (0, 4, 7, 8, 9)";

QByteArray placeNotHeld(const DatabaseSchema& schema) {
    QByteArray condition = "p.foreign_count = 0";
    // foreign_count is kept by Firefox's triggers; a bookmark or keyword added by another
    // program may not have counted, so they are asked as well.
    if (schema.hasTable("moz_bookmarks"))
        condition += " AND NOT EXISTS (SELECT 1 FROM moz_bookmarks b WHERE b.fk = p.id)";
    if (schema.hasTable("moz_keywords"))
        condition += " AND NOT EXISTS (SELECT 1 FROM moz_keywords k WHERE k.place_id = p.id)";
    return condition;
}

// What Firefox derives from visits is marked for it to recalculate: the recalc flags of recent
// versions, frecency -1 ("not yet computed") of older ones.
QByteArray recalculation(const DatabaseSchema& schema, const QString& table) {
    if (!schema.hasColumn(table, "recalc_frecency"))
        return table == "moz_places"
                   ? ", frecency = CASE WHEN frecency > 0 THEN -1 ELSE frecency END"
                   : QByteArray();
    QByteArray set = ", recalc_frecency = 1";
    if (schema.hasColumn(table, "recalc_alt_frecency"))
        set += ", recalc_alt_frecency = 1";
    return set;
}

bool knowsFavicons(const DatabaseSchema& places, const DatabaseSchema& icons) {
    return places.hasColumn("moz_places", "url_hash") &&
           icons.has("moz_pages_w_icons", {"id", "page_url", "page_url_hash"}) &&
           icons.has("moz_icons_to_pages", {"page_id", "icon_id"}) &&
           icons.has("moz_icons", {"id", "icon_url", "root"});
}

}  // namespace

FirefoxPlaces::FirefoxPlaces(QString profileFolder) : m_folder(std::move(profileFolder)) {}

bool FirefoxPlaces::knowsSchema(const FirefoxDatabaseChange& change) const {
    const DatabaseSchema& schema = change.schema();
    if (!schema.has("moz_places", {"id", "url", "typed", "visit_count", "last_visit_date",
                                   "foreign_count", "frecency", "origin_id"}) ||
        !schema.has("moz_historyvisits", {"id", "place_id", "visit_date", "visit_type"}) ||
        !schema.has("moz_inputhistory", {"place_id"}) || !schema.has("moz_origins", {"id"}))
        return false;
    // The tables that are optional must have the columns used when they are there.
    for (const PlaceKey& key : kKeyedOnPlace)
        if (schema.hasTable(key.table) && !schema.hasColumn(key.table, key.column))
            return false;
    return (!schema.hasTable("moz_bookmarks") || schema.has("moz_bookmarks", {"fk"})) &&
           (!schema.hasTable("moz_keywords") || schema.has("moz_keywords", {"place_id"})) &&
           (!schema.hasTable("moz_historyvisits_extra") ||
            schema.has("moz_historyvisits_extra", {"visit_id"})) &&
           (!schema.hasTable("moz_places_metadata_search_queries") ||
            (schema.has("moz_places_metadata_search_queries", {"id"}) &&
             schema.has("moz_places_metadata", {"search_query_id"})));
}

std::optional<QStringList> FirefoxPlaces::typedAddresses() const {
    SqliteDatabase database;
    DatabaseSchema schema;
    // Opened for writing but only read: a read-only connection to a file in WAL mode would leave
    // its -wal and -shm files behind.
    if (!database.openExisting(m_folder + "/places.sqlite", SqliteDatabase::Access::ReadWrite) ||
        !database.execute("PRAGMA query_only=1") || !schema.read(database) ||
        !schema.has("moz_places", {"id", "url", "typed", "last_visit_date"}) ||
        !schema.has("moz_historyvisits", {"place_id", "visit_type"}) ||
        !schema.has("moz_inputhistory", {"place_id"}))
        return std::nullopt;
    SqliteStatement statement(
        database.handle(),
        "SELECT url FROM moz_places p WHERE p.id IN (SELECT id FROM moz_places WHERE typed <> 0"
        " UNION SELECT place_id FROM moz_historyvisits WHERE visit_type = 2"
        " UNION SELECT place_id FROM moz_inputhistory)"
        " ORDER BY last_visit_date IS NULL, last_visit_date DESC, id DESC");
    QStringList addresses;
    while (statement.next())
        addresses.append(statement.text(0));
    if (statement.failed()) {
        qCDebug(dorvanePlatformLog) << "Firefox history not readable:" << m_folder;
        return std::nullopt;
    }
    return addresses;
}

StoreOutcome FirefoxPlaces::removeTyped() const {
    FirefoxDatabaseChange change(m_folder + "/places.sqlite");
    const bool withFavicons = change.attach(m_folder + "/favicons.sqlite", kFavicons);
    const StoreOutcome begun = change.begin();
    if (begun != StoreOutcome::Changed)
        return begun;
    if (!knowsSchema(change))
        return StoreOutcome::UnknownSchema;
    const bool done =
        change.run(QByteArray("CREATE TEMP TABLE dorvane_typed AS ") + kTypedPlaces) &&
        change.run("DELETE FROM moz_historyvisits WHERE visit_type = 2") &&
        change.run("DELETE FROM moz_inputhistory") &&
        removeUnheldPlaces(change, "SELECT id FROM temp.dorvane_typed") &&
        resetCounts(change, "SELECT id FROM temp.dorvane_typed") &&
        removeOrphans(change, withFavicons) && change.run("DROP TABLE temp.dorvane_typed");
    return done ? change.commit() : change.failure();
}

StoreOutcome FirefoxPlaces::removeVisited() const {
    FirefoxDatabaseChange change(m_folder + "/places.sqlite");
    const bool withFavicons = change.attach(m_folder + "/favicons.sqlite", kFavicons);
    const StoreOutcome begun = change.begin();
    if (begun != StoreOutcome::Changed)
        return begun;
    if (!knowsSchema(change))
        return StoreOutcome::UnknownSchema;
    const DatabaseSchema& schema = change.schema();
    // The metadata of every page is browsing history, bookmarked or not.
    const bool done = (!schema.hasTable("moz_places_metadata") ||
                       change.run("DELETE FROM moz_places_metadata")) &&
                      change.run("DELETE FROM moz_historyvisits") &&
                      change.run("DELETE FROM moz_inputhistory") &&
                      removeUnheldPlaces(change, "SELECT id FROM moz_places") &&
                      resetCounts(change,
                                  "SELECT id FROM moz_places WHERE typed <> 0 OR visit_count <> 0"
                                  " OR last_visit_date IS NOT NULL") &&
                      removeOrphans(change, withFavicons);
    return done ? change.commit() : change.failure();
}

// Removes the candidate pages that no visit, bookmark or keyword holds, with the rows keyed on
// them.
bool FirefoxPlaces::removeUnheldPlaces(FirefoxDatabaseChange& change,
                                       const char* candidates) const {
    const DatabaseSchema& schema = change.schema();
    if (!change.run("CREATE TEMP TABLE dorvane_unheld(id INTEGER PRIMARY KEY)") ||
        !change.run(
            "INSERT INTO temp.dorvane_unheld SELECT p.id FROM moz_places p WHERE p.id IN (" +
            QByteArray(candidates) + ") AND " + placeNotHeld(schema) +
            " AND NOT EXISTS (SELECT 1 FROM moz_historyvisits v WHERE v.place_id = p.id)"))
        return false;
    for (const PlaceKey& key : kKeyedOnPlace)
        if (schema.hasTable(key.table) &&
            !change.run(QByteArray("DELETE FROM ") + key.table + " WHERE " + key.column +
                        " IN (SELECT id FROM temp.dorvane_unheld)"))
            return false;
    return change.run("DELETE FROM moz_places WHERE id IN (SELECT id FROM temp.dorvane_unheld)") &&
           change.run("DROP TABLE temp.dorvane_unheld");
}

// Kept pages lose their typed mark; their visit count and last visit date are those of the
// visits left, as Firefox's triggers would have made them.
bool FirefoxPlaces::resetCounts(FirefoxDatabaseChange& change, const char* places) const {
    return change.run(
        QByteArray("UPDATE moz_places SET typed = 0, visit_count = (SELECT count(*) FROM "
                   "moz_historyvisits v WHERE v.place_id = moz_places.id AND ") +
        kCountedVisit +
        "), last_visit_date = (SELECT max(v.visit_date) FROM moz_historyvisits v"
        " WHERE v.place_id = moz_places.id)" +
        recalculation(change.schema(), "moz_places") + " WHERE id IN (" + places + ")");
}

// Rows that nothing refers to any more: search terms of removed metadata, data of removed visits,
// origins without a page, and favicons of pages that are gone.
bool FirefoxPlaces::removeOrphans(FirefoxDatabaseChange& change, bool withFavicons) const {
    const DatabaseSchema& schema = change.schema();
    if (schema.hasTable("moz_places_metadata_search_queries") &&
        !change.run("DELETE FROM moz_places_metadata_search_queries WHERE id NOT IN (SELECT "
                    "search_query_id FROM moz_places_metadata WHERE search_query_id IS NOT NULL)"))
        return false;
    if (schema.hasTable("moz_historyvisits_extra") &&
        !change.run("DELETE FROM moz_historyvisits_extra WHERE visit_id NOT IN"
                    " (SELECT id FROM moz_historyvisits)"))
        return false;
    if (!change.run("DELETE FROM moz_origins WHERE NOT EXISTS"
                    " (SELECT 1 FROM moz_places WHERE origin_id = moz_origins.id)"))
        return false;
    const QByteArray originsRecalculation = recalculation(schema, "moz_origins");
    if (!originsRecalculation.isEmpty() &&
        !change.run("UPDATE moz_origins SET" + originsRecalculation.mid(1)))
        return false;
    DatabaseSchema icons;
    if (!withFavicons || !icons.read(change.database(), kFavicons) ||
        !knowsFavicons(schema, icons)) {
        qCDebug(dorvanePlatformLog) << "Firefox favicons left as they are";
        return true;
    }
    // A root icon (the site's /favicon.ico) serves every page of its host, with or without
    // "www.": it is kept while an origin of that host is left. (moz_icons_to_pages has no index
    // on icon_id: NOT IN reads it once.)
    return change.run(
               "DELETE FROM favicons.moz_pages_w_icons WHERE NOT EXISTS (SELECT 1 FROM "
               "main.moz_places p WHERE p.url_hash = page_url_hash AND p.url = page_url)") &&
           change.run(
               "DELETE FROM favicons.moz_icons_to_pages WHERE page_id NOT IN"
               " (SELECT id FROM favicons.moz_pages_w_icons)") &&
           change.run(
               "DELETE FROM favicons.moz_icons WHERE id NOT IN (SELECT icon_id FROM "
               "favicons.moz_icons_to_pages) AND (root = 0 OR "
               "NOT EXISTS (SELECT 1 FROM main.moz_origins o WHERE substr(moz_icons.icon_url, "
               "instr(moz_icons.icon_url, '://') + 3) IN (o.host || '/favicon.ico', 'www.' || "
               "o.host || '/favicon.ico', substr(o.host, 5) || '/favicon.ico')))");
}
