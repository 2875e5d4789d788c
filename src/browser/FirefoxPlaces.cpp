#include "browser/FirefoxPlaces.h"

#include "browser/FirefoxDatabaseChange.h"
#include "browser/StoreReading.h"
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

// A visit of TRANSITION_TYPED.
const QByteArray kTypedVisit = "visit_type = 2";

// A page typed in the address bar: marked typed, or with a typed visit.
const QByteArray kTypedPlaces =
    "SELECT id FROM moz_places WHERE typed <> 0"
    " UNION SELECT place_id FROM moz_historyvisits WHERE " +
    kTypedVisit;

// A page whose counts and date the visited-history clean resets when the page stays.
const char* const kPlaceWithHistory =
    "typed <> 0 OR visit_count <> 0 OR last_visit_date IS NOT NULL";

// A bookmark or a keyword of page p.
const QByteArray kBookmarkOfPlace = "EXISTS (SELECT 1 FROM moz_bookmarks b WHERE b.fk = p.id)";
const QByteArray kKeywordOfPlace = "EXISTS (SELECT 1 FROM moz_keywords k WHERE k.place_id = p.id)";

// Visit types that Firefox leaves out of visit_count (invalid, embed, download, framed link,
// reload).
const char* const kCountedVisit = "v.visit_type NOT IN (0, 4, 7, 8, 9)";

QByteArray placeNotHeld(const DatabaseSchema& schema) {
    QByteArray condition = "p.foreign_count = 0";
    // foreign_count is kept by Firefox's triggers; a bookmark or keyword added by another
    // program may not have counted, so they are asked as well.
    if (schema.hasTable("moz_bookmarks"))
        condition += " AND NOT " + kBookmarkOfPlace;
    if (schema.hasTable("moz_keywords"))
        condition += " AND NOT " + kKeywordOfPlace;
    return condition;
}

// What holds page p, so that it is never removed: 0 nothing, 1 a bookmark, 2 a keyword, 3 a
// reference Firefox counts in foreign_count.
QByteArray placeHolder(const DatabaseSchema& schema) {
    QByteArray holder = "CASE WHEN " + placeNotHeld(schema) + " THEN 0";
    if (schema.hasTable("moz_bookmarks"))
        holder += " WHEN " + kBookmarkOfPlace + " THEN 1";
    if (schema.hasTable("moz_keywords"))
        holder += " WHEN " + kKeywordOfPlace + " THEN 2";
    return holder + " ELSE 3 END";
}

QString heldText(qint64 holder) {
    switch (holder) {
        case 1:
            return QStringLiteral("its bookmark stays");
        case 2:
            return QStringLiteral("its keyword stays");
        default:
            return QStringLiteral("Firefox still refers to it");
    }
}

bool knowsSchema(const DatabaseSchema& schema) {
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

std::optional<QStringList> FirefoxPlaces::typedAddresses() const {
    StoreReading places;
    if (places.open(m_folder + "/places.sqlite") != StoreOutcome::Changed)
        return std::nullopt;
    const DatabaseSchema& schema = places.schema();
    if (!schema.has("moz_places", {"id", "url", "typed", "last_visit_date"}) ||
        !schema.has("moz_historyvisits", {"place_id", "visit_type"}) ||
        !schema.has("moz_inputhistory", {"place_id"}))
        return std::nullopt;
    SqliteStatement statement(
        places.database().handle(),
        "SELECT url FROM moz_places p WHERE p.id IN (" + kTypedPlaces +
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

StoreOutcome FirefoxPlaces::readPlaces(StoreReading& places) const {
    const QString path = m_folder + "/places.sqlite";
    const StoreOutcome present = FirefoxDatabaseChange::presenceOf(path);
    if (present != StoreOutcome::Changed)
        return present;
    const StoreOutcome opened = places.open(path);
    if (opened != StoreOutcome::Changed)
        return opened;
    // The clean changes the icons in the same transaction: a locked favicons.sqlite stops it.
    StoreReading icons;
    if (icons.open(m_folder + "/favicons.sqlite") == StoreOutcome::Locked)
        return StoreOutcome::Locked;
    return knowsSchema(places.schema()) ? StoreOutcome::Changed : StoreOutcome::UnknownSchema;
}

TraceListing FirefoxPlaces::listTyped() const {
    StoreReading places;
    TraceListing listing{readPlaces(places), {}, {}};
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    // A typed page goes unless something holds it or a visit that was not typed is left.
    SqliteStatement typed(
        places.database().handle(),
        "SELECT coalesce(p.url, ''), " + placeHolder(places.schema()) +
            ", EXISTS (SELECT 1 FROM moz_historyvisits WHERE place_id = p.id AND NOT (" +
            kTypedVisit + ")) FROM moz_places p WHERE p.id IN (" + kTypedPlaces +
            ") ORDER BY p.last_visit_date IS NULL, p.last_visit_date DESC, p.id DESC");
    while (typed.next()) {
        QString survives;
        if (typed.integer(1) != 0)
            survives = heldText(typed.integer(1));
        else if (typed.integer(2) != 0)
            survives = QStringLiteral("its other visits stay in the history");
        listing.entries.append(rowEntry("typed " + typed.text(0), survives));
    }
    const bool withInput = places.schema().hasColumn("moz_inputhistory", "input");
    SqliteStatement input(places.database().handle(),
                          QByteArray("SELECT ") + (withInput ? "i.input" : "''") +
                              ", coalesce(p.url, '') FROM moz_inputhistory i LEFT JOIN "
                              "moz_places p ON p.id = i.place_id ORDER BY 1, 2");
    while (input.next())
        listing.entries.append(
            typedTextEntry(QStringLiteral("address bar text"), input.text(0), input.text(1)));
    if (typed.failed() || input.failed())
        return {StoreOutcome::Failed, {}, {}};
    return listing;
}

TraceListing FirefoxPlaces::listVisited() const {
    StoreReading places;
    TraceListing listing{readPlaces(places), {}, {}};
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    const DatabaseSchema& schema = places.schema();
    // Every page nothing holds goes; a held one loses what it has of history.
    QByteArray history = QByteArray(kPlaceWithHistory) +
                         " OR EXISTS (SELECT 1 FROM moz_historyvisits WHERE place_id = p.id)"
                         " OR EXISTS (SELECT 1 FROM moz_inputhistory WHERE place_id = p.id)";
    if (schema.hasTable("moz_places_metadata"))
        history += " OR EXISTS (SELECT 1 FROM moz_places_metadata WHERE place_id = p.id)";
    SqliteStatement pages(places.database().handle(),
                          "SELECT coalesce(p.url, ''), " + placeHolder(schema) +
                              " AS holder FROM moz_places p WHERE holder = 0 OR " + history +
                              " ORDER BY p.last_visit_date IS NULL, p.last_visit_date DESC, p.id "
                              "DESC");
    while (pages.next()) {
        const qint64 holder = pages.integer(1);
        listing.entries.append(rowEntry(
            pages.text(0),
            holder == 0 ? QString() : heldText(holder) + QStringLiteral("; only its visits go")));
    }
    if (pages.failed())
        return {StoreOutcome::Failed, {}, {}};
    return listing;
}

StoreOutcome FirefoxPlaces::removeTyped() const {
    FirefoxDatabaseChange change(m_folder + "/places.sqlite");
    const bool withFavicons = change.attach(m_folder + "/favicons.sqlite", kFavicons);
    const StoreOutcome begun = change.begin();
    if (begun != StoreOutcome::Changed)
        return begun;
    if (!knowsSchema(change.schema()))
        return StoreOutcome::UnknownSchema;
    const bool done = change.run("CREATE TEMP TABLE dorvane_typed AS " + kTypedPlaces) &&
                      change.run("DELETE FROM moz_historyvisits WHERE " + kTypedVisit) &&
                      change.run("DELETE FROM moz_inputhistory") &&
                      removeUnheldPlaces(change, "SELECT id FROM temp.dorvane_typed") &&
                      resetCounts(change, "SELECT id FROM temp.dorvane_typed") &&
                      removeOrphans(change, withFavicons) &&
                      change.run("DROP TABLE temp.dorvane_typed");
    return done ? change.commit() : change.failure();
}

StoreOutcome FirefoxPlaces::removeVisited() const {
    FirefoxDatabaseChange change(m_folder + "/places.sqlite");
    const bool withFavicons = change.attach(m_folder + "/favicons.sqlite", kFavicons);
    const StoreOutcome begun = change.begin();
    if (begun != StoreOutcome::Changed)
        return begun;
    if (!knowsSchema(change.schema()))
        return StoreOutcome::UnknownSchema;
    const DatabaseSchema& schema = change.schema();
    // The metadata of every page is browsing history, bookmarked or not.
    const bool done =
        (!schema.hasTable("moz_places_metadata") ||
         change.run("DELETE FROM moz_places_metadata")) &&
        change.run("DELETE FROM moz_historyvisits") && change.run("DELETE FROM moz_inputhistory") &&
        removeUnheldPlaces(change, "SELECT id FROM moz_places") &&
        resetCounts(change, "SELECT id FROM moz_places WHERE " + QByteArray(kPlaceWithHistory)) &&
        removeOrphans(change, withFavicons);
    return done ? change.commit() : change.failure();
}

// Removes the candidate pages that no visit, bookmark or keyword holds, with the rows keyed on
// them.
bool FirefoxPlaces::removeUnheldPlaces(FirefoxDatabaseChange& change,
                                       const QByteArray& candidates) const {
    const DatabaseSchema& schema = change.schema();
    if (!change.run("CREATE TEMP TABLE dorvane_unheld(id INTEGER PRIMARY KEY)") ||
        !change.run(
            "INSERT INTO temp.dorvane_unheld SELECT p.id FROM moz_places p WHERE p.id IN (" +
            candidates + ") AND " + placeNotHeld(schema) +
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
bool FirefoxPlaces::resetCounts(FirefoxDatabaseChange& change, const QByteArray& places) const {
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
