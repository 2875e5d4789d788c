#include "BenchHistoryProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/SqliteDatabase.h"

namespace {

// The schema of the History file that Debian's Chromium 156 creates (sqlite3 .schema of a fresh
// profile, sqlite_sequence left to SQLite).
const char kHistorySchema[] =
    "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);\n"
    "CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title "
    "LONGVARCHAR,visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT "
    "NULL,last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL);\n"
    "CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time "
    "INTEGER NOT NULL,from_visit INTEGER,external_referrer_url TEXT,transition INTEGER DEFAULT 0 "
    "NOT NULL,segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT "
    "NULL,incremented_omnibox_typed_score BOOLEAN DEFAULT FALSE NOT NULL,opener_visit "
    "INTEGER,originator_cache_guid TEXT,originator_visit_id INTEGER,originator_from_visit "
    "INTEGER,originator_opener_visit INTEGER,is_known_to_sync BOOLEAN DEFAULT FALSE NOT "
    "NULL,consider_for_ntp_most_visited BOOLEAN DEFAULT FALSE NOT NULL,visited_link_id INTEGER "
    "DEFAULT 0 NOT NULL,app_id TEXT);\n"
    "CREATE TABLE visit_source(id INTEGER PRIMARY KEY,source INTEGER NOT NULL);\n"
    "CREATE INDEX visits_url_index ON visits (url);\n"
    "CREATE INDEX visits_from_index ON visits (from_visit);\n"
    "CREATE INDEX visits_time_index ON visits (visit_time);\n"
    "CREATE INDEX visits_originator_id_index ON visits (originator_visit_id);\n"
    "CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term "
    "LONGVARCHAR NOT NULL,normalized_term LONGVARCHAR NOT NULL);\n"
    "CREATE INDEX keyword_search_terms_index1 ON keyword_search_terms (keyword_id, "
    "normalized_term);\n"
    "CREATE INDEX keyword_search_terms_index2 ON keyword_search_terms (url_id);\n"
    "CREATE INDEX keyword_search_terms_index3 ON keyword_search_terms (term);\n"
    "CREATE TABLE downloads (id INTEGER PRIMARY KEY,guid VARCHAR NOT NULL,current_path LONGVARCHAR "
    "NOT NULL,target_path LONGVARCHAR NOT NULL,start_time INTEGER NOT NULL,received_bytes INTEGER "
    "NOT NULL,total_bytes INTEGER NOT NULL,state INTEGER NOT NULL,danger_type INTEGER NOT "
    "NULL,interrupt_reason INTEGER NOT NULL,hash BLOB NOT NULL,end_time INTEGER NOT NULL,opened "
    "INTEGER NOT NULL,last_access_time INTEGER NOT NULL,transient INTEGER NOT NULL,referrer "
    "VARCHAR NOT NULL,site_url VARCHAR NOT NULL,embedder_download_data VARCHAR NOT NULL,tab_url "
    "VARCHAR NOT NULL,tab_referrer_url VARCHAR NOT NULL,http_method VARCHAR NOT NULL,by_ext_id "
    "VARCHAR NOT NULL,by_ext_name VARCHAR NOT NULL,by_web_app_id VARCHAR NOT NULL,etag VARCHAR NOT "
    "NULL,last_modified VARCHAR NOT NULL,mime_type VARCHAR(255) NOT NULL,original_mime_type "
    "VARCHAR(255) NOT NULL);\n"
    "CREATE TABLE downloads_url_chains (id INTEGER NOT NULL,chain_index INTEGER NOT NULL,url "
    "LONGVARCHAR NOT NULL, PRIMARY KEY (id, chain_index) );\n"
    "CREATE TABLE downloads_slices (download_id INTEGER NOT NULL,offset INTEGER NOT "
    "NULL,received_bytes INTEGER NOT NULL,finished INTEGER NOT NULL DEFAULT 0,PRIMARY KEY "
    "(download_id, offset) );\n"
    "CREATE TABLE segments (id INTEGER PRIMARY KEY,name VARCHAR,url_id INTEGER NON NULL);\n"
    "CREATE INDEX segments_name ON segments(name);\n"
    "CREATE INDEX segments_url_id ON segments(url_id);\n"
    "CREATE TABLE segment_usage (id INTEGER PRIMARY KEY,segment_id INTEGER NOT NULL,time_slot "
    "INTEGER NOT NULL,visit_count INTEGER DEFAULT 0 NOT NULL);\n"
    "CREATE INDEX segment_usage_time_slot_segment_id ON segment_usage(time_slot, segment_id);\n"
    "CREATE INDEX segments_usage_seg_id ON segment_usage(segment_id);\n"
    "CREATE TABLE content_annotations(visit_id INTEGER PRIMARY KEY,visibility_score "
    "NUMERIC,floc_protected_score NUMERIC,categories VARCHAR,page_topics_model_version "
    "INTEGER,annotation_flags INTEGER NOT NULL,entities VARCHAR,related_searches "
    "VARCHAR,search_normalized_url VARCHAR,search_terms LONGVARCHAR,alternative_title "
    "VARCHAR,page_language VARCHAR,password_state INTEGER DEFAULT 0 NOT NULL,has_url_keyed_image "
    "BOOLEAN NOT NULL);\n"
    "CREATE TABLE context_annotations(visit_id INTEGER PRIMARY KEY,context_annotation_flags "
    "INTEGER NOT NULL,duration_since_last_visit INTEGER,page_end_reason "
    "INTEGER,total_foreground_duration INTEGER,browser_type INTEGER DEFAULT 0 NOT NULL,window_id "
    "INTEGER DEFAULT -1 NOT NULL,tab_id INTEGER DEFAULT -1 NOT NULL,task_id INTEGER DEFAULT -1 NOT "
    "NULL,root_task_id INTEGER DEFAULT -1 NOT NULL,parent_task_id INTEGER DEFAULT -1 NOT "
    "NULL,response_code INTEGER DEFAULT 0 NOT NULL);\n"
    "CREATE TABLE clusters(cluster_id INTEGER PRIMARY KEY "
    "AUTOINCREMENT,should_show_on_prominent_ui_surfaces BOOLEAN NOT NULL,label VARCHAR NOT "
    "NULL,raw_label VARCHAR NOT NULL,triggerability_calculated BOOLEAN NOT "
    "NULL,originator_cache_guid TEXT NOT NULL,originator_cluster_id INTEGER NOT NULL);\n"
    "CREATE TABLE clusters_and_visits(cluster_id INTEGER NOT NULL,visit_id INTEGER NOT NULL,score "
    "NUMERIC DEFAULT 0 NOT NULL,engagement_score NUMERIC DEFAULT 0 NOT NULL,url_for_deduping "
    "LONGVARCHAR NOT NULL,normalized_url LONGVARCHAR NOT NULL,url_for_display LONGVARCHAR NOT "
    "NULL,interaction_state INTEGER DEFAULT 0 NOT NULL,PRIMARY KEY(cluster_id,visit_id))WITHOUT "
    "ROWID;\n"
    "CREATE INDEX clusters_for_visit ON clusters_and_visits(visit_id);\n"
    "CREATE TABLE cluster_keywords(cluster_id INTEGER NOT NULL,keyword VARCHAR NOT NULL,type "
    "INTEGER NOT NULL,score NUMERIC NOT NULL,collections VARCHAR NOT NULL);\n"
    "CREATE INDEX cluster_keywords_cluster_id_index ON cluster_keywords(cluster_id);\n"
    "CREATE TABLE cluster_visit_duplicates(visit_id INTEGER NOT NULL,duplicate_visit_id INTEGER "
    "NOT NULL,PRIMARY KEY(visit_id,duplicate_visit_id))WITHOUT ROWID;\n"
    "CREATE TABLE visited_links(id INTEGER PRIMARY KEY AUTOINCREMENT,link_url_id INTEGER NOT "
    "NULL,top_level_url LONGVARCHAR NOT NULL,frame_url LONGVARCHAR NOT NULL,visit_count INTEGER "
    "DEFAULT 0 NOT NULL);\n"
    "CREATE INDEX visited_links_index ON visited_links (link_url_id, top_level_url, frame_url);\n"
    "CREATE TABLE history_sync_metadata (storage_key INTEGER PRIMARY KEY NOT NULL, value BLOB);\n"
    "CREATE TABLE journeys (journey_id TEXT PRIMARY KEY NOT NULL, title TEXT NOT NULL, emoji TEXT, "
    "overview TEXT, short_overview TEXT, creation_time_micros INTEGER NOT NULL);\n"
    "CREATE INDEX journeys_creation_time_idx ON journeys (creation_time_micros);\n"
    "CREATE TABLE journey_history_entries (journey_id TEXT NOT NULL, visit_timestamp_micros "
    "INTEGER NOT NULL, PRIMARY KEY (journey_id, visit_timestamp_micros)) WITHOUT ROWID;\n"
    "CREATE INDEX journey_history_entries_timestamp_idx ON journey_history_entries "
    "(visit_timestamp_micros);\n"
    "CREATE TABLE journey_continuation_queries (id INTEGER PRIMARY KEY, journey_id TEXT NOT NULL, "
    "title TEXT NOT NULL, prompt TEXT NOT NULL);\n"
    "CREATE INDEX journey_continuation_queries_journey_id_idx ON journey_continuation_queries "
    "(journey_id);\n"
    "CREATE TABLE journey_sync_metadata (storage_key TEXT PRIMARY KEY NOT NULL, value BLOB NOT "
    "NULL);\n"
    "CREATE INDEX urls_url_index ON urls (url);\n";

QString address(int i) {
    return QStringLiteral("https://site%1.example/page/%2?ref=bench").arg(i % 5000).arg(i);
}

// The addresses bookmarked: most of them only visited, one in twenty also typed.
bool bookmarked(int i, int bookmarks) {
    const int typed = bookmarks / 20;
    return (i % 100 == 0 && i / 100 < typed) || (i % 5 == 1 && i / 5 < bookmarks - typed);
}

bool fillHistory(const QString& path, int addresses) {
    SqliteDatabase history;
    if (!history.open(path) || !history.execute(kHistorySchema))
        return false;
    const QByteArray rows =
        QStringLiteral(
            "BEGIN;"
            "INSERT INTO meta VALUES ('mmap_status', '-1'), ('version', '70'),"
            " ('last_compatible_version', '16');"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
            " INSERT INTO urls (id, url, title, visit_count, typed_count, last_visit_time, hidden)"
            " SELECT i + 1, 'https://site' || (i %% 5000) || '.example/page/' || i || '?ref=bench',"
            " 'Page ' || i || ' of a site the user reads', 1, i %% 5 = 0,"
            " 13400000000000000 + i * 1000000, 0 FROM n;"
            "INSERT INTO visits (id, url, visit_time, from_visit, transition, segment_id)"
            " SELECT id, id, last_visit_time, 0,"
            " CASE WHEN typed_count > 0 THEN 805306369 ELSE 805306368 END, (id - 1) %% 5000 + 1"
            " FROM urls;"
            "INSERT INTO context_annotations (visit_id, context_annotation_flags)"
            " SELECT id, 0 FROM visits;"
            "INSERT INTO visit_source SELECT id, 0 FROM visits WHERE id %% 10 = 0;"
            "INSERT INTO segments (id, name, url_id) SELECT id, 'http://site' || (id - 1) || "
            "'.example/',"
            " id FROM urls WHERE id <= 5000;"
            "INSERT INTO segment_usage (segment_id, time_slot, visit_count)"
            " SELECT id, 13400000000000000, 20 FROM segments;"
            "INSERT INTO keyword_search_terms SELECT 2, id, 'search ' || id, 'search ' || id"
            " FROM urls WHERE typed_count > 0 AND id %% 4 = 1;"
            "INSERT INTO visited_links (link_url_id, top_level_url, frame_url, visit_count)"
            " SELECT id, 'https://site' || ((id - 1) %% 5000) || '.example/', '', 1 FROM urls"
            " WHERE id %% 2 = 0;"
            "COMMIT;")
            .replace(QLatin1String("%%"), QLatin1String("%"))
            .replace(QLatin1String("%1"), QString::number(addresses))
            .toUtf8();
    return history.execute(rows.constData());
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeBookmarks(const QString& path, int addresses, int bookmarks) {
    QJsonArray children;
    for (int i = 0; i < addresses && children.size() < bookmarks; ++i)
        if (bookmarked(i, bookmarks))
            children.append(QJsonObject{{"type", "url"},
                                        {"id", QString::number(children.size() + 10)},
                                        {"name", QStringLiteral("Bookmark %1").arg(i)},
                                        {"url", address(i)}});
    const QJsonObject bar{{"type", "folder"}, {"name", "Bookmarks bar"}, {"children", children}};
    const QJsonObject roots{{"bookmark_bar", bar},
                            {"other", QJsonObject{{"type", "folder"}, {"children", QJsonArray()}}}};
    return writeFile(path, QJsonDocument(QJsonObject{{"version", 1}, {"roots", roots}}).toJson());
}

bool fillCompanions(const QString& profile) {
    SqliteDatabase shortcuts;
    SqliteDatabase topSites;
    return shortcuts.open(profile + "/Shortcuts") &&
           shortcuts.execute(
               "CREATE TABLE omni_box_shortcuts (id VARCHAR PRIMARY KEY, text VARCHAR, "
               "fill_into_edit VARCHAR, url VARCHAR, contents VARCHAR, contents_class VARCHAR, "
               "description VARCHAR, description_class VARCHAR, transition INTEGER, type INTEGER, "
               "keyword VARCHAR, last_access_time INTEGER, number_of_hits INTEGER);"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)"
               " INSERT INTO omni_box_shortcuts SELECT 'id' || i, 'site' || i,"
               " 'https://site' || i || '.example/', 'https://site' || i || '.example/', 'site',"
               " '0,1', 'Site', '0,0', 1, 0, '', 13400000000000000 + i, 3 FROM n") &&
           topSites.open(profile + "/Top Sites") &&
           topSites.execute(
               "CREATE TABLE top_sites(url TEXT NOT NULL PRIMARY KEY, url_rank INTEGER NOT NULL, "
               "title TEXT NOT NULL);"
               "INSERT INTO top_sites VALUES ('https://site1.example/', 0, 'Site')") &&
           writeFile(profile + "/Visited Links", QByteArray(128 * 1024, '\1'));
}

}  // namespace

namespace BenchHistoryProfile {

bool create(const QString& world, int addresses, int bookmarks) {
    const QString profile = world + "/config/chromium/Default";
    return QDir().mkpath(world + "/home") && QDir().mkpath(profile) &&
           writeFile(world + "/config/chromium/Local State",
                     R"({"profile":{"info_cache":{"Default":{"name":"Bench"}}}})") &&
           fillHistory(profile + "/History", addresses) &&
           writeBookmarks(profile + "/Bookmarks", addresses, bookmarks) && fillCompanions(profile);
}

}  // namespace BenchHistoryProfile
