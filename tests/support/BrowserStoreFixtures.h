#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "DrivenChromium.h"
#include "LoopbackSite.h"
#include "platform/SqliteDatabase.h"

// What the tests have real browsers leave in their stores, what they add where a headless
// browser cannot, and copies of a profile the browser has closed.
namespace BrowserStoreFixtures {

// A site with a form: every page links to "/form", whose field "city" is sent to "/sent".
inline void serveFormSite(LoopbackSite& site) {
    site.serveByDefault("text/html",
                        "<html><body><a id='form' href='/form'>a form</a></body></html>");
    site.serve("/form", "text/html",
               "<html><body><form action='/sent' method='get'><input name='city' id='city'>"
               "<input type='submit' id='send'></form></body></html>");
}

// In a started Chromium on that site: "/typed" typed into the address bar, the link to the form
// followed, and "Springfield" sent as the city.
inline bool sendForm(DrivenChromium& browser, const LoopbackSite& site) {
    return browser.navigate(site.url("127.0.0.1", "/typed"), "typed") &&
           browser.clickAndWait("form") && browser.type("city", "Springfield") &&
           browser.clickAndWait("send");
}

// Regular files and folders; the lock links of a profile the browser has closed are left out.
inline bool copyFolder(const QString& from, const QString& to) {
    QDirIterator walk(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                      QDirIterator::Subdirectories);
    bool copied = QDir().mkpath(to);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        const QString target = to + '/' + QDir(from).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            continue;
        copied = copied &&
                 (entry.isDir() ? QDir().mkpath(target) : QFile::copy(entry.filePath(), target));
    }
    return copied;
}

// An omnibox shortcut in Chromium's "Shortcuts" as the browser keeps one, for text typed and the
// address chosen; the table as Chromium's shortcuts database creates it.
inline bool addShortcut(const QString& shortcuts, const QString& text, const QString& address) {
    SqliteDatabase database;
    if (!database.open(shortcuts) ||
        !database.execute(
            "CREATE TABLE IF NOT EXISTS omni_box_shortcuts (id VARCHAR PRIMARY KEY, text VARCHAR, "
            "fill_into_edit VARCHAR, url VARCHAR, contents VARCHAR, contents_class VARCHAR, "
            "description VARCHAR, description_class VARCHAR, transition INTEGER, type INTEGER, "
            "keyword VARCHAR, last_access_time INTEGER, number_of_hits INTEGER)"))
        return false;
    SqliteStatement insert(database.handle(),
                           "INSERT INTO omni_box_shortcuts VALUES (?1, ?2, ?3, ?3, ?3, '0,1', "
                           "'', '0,0', 1, 0, '', 13441986679362133, 1)");
    insert.bind(1, address + text);
    insert.bind(2, text);
    insert.bind(3, address);
    return insert.run();
}

// Firefox's formhistory.sqlite as FormHistory.sys.mjs of Firefox ESR 153 creates it (schema
// version 5, foreign keys as declared there), with two entries: "q" and "searchbar-history".
// Firefox saves a form entry only for a value the user typed, which a headless run cannot do,
// so the file is made here with those statements.
inline bool createFormHistory(const QString& file) {
    SqliteDatabase database;
    return database.open(file) &&
           database.execute(
               "PRAGMA user_version=5;"
               "CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL,"
               " value TEXT NOT NULL, timesUsed INTEGER, firstUsed INTEGER, lastUsed INTEGER,"
               " guid TEXT);"
               "CREATE TABLE moz_deleted_formhistory (id INTEGER PRIMARY KEY,"
               " timeDeleted INTEGER, guid TEXT);"
               "CREATE TABLE moz_sources (id INTEGER PRIMARY KEY, source TEXT NOT NULL);"
               "CREATE TABLE moz_history_to_sources (history_id INTEGER, source_id INTEGER,"
               " PRIMARY KEY (history_id, source_id),"
               " FOREIGN KEY (history_id) REFERENCES moz_formhistory(id) ON DELETE CASCADE,"
               " FOREIGN KEY (source_id) REFERENCES moz_sources(id) ON DELETE CASCADE)"
               " WITHOUT ROWID;"
               "CREATE INDEX moz_formhistory_index ON moz_formhistory (fieldname);"
               "CREATE INDEX moz_formhistory_lastused_index ON moz_formhistory (lastUsed);"
               "CREATE INDEX moz_formhistory_guid_index ON moz_formhistory (guid);"
               "INSERT INTO moz_formhistory VALUES (1, 'q', 'dorvane-secret', 1,"
               " 1797512928986336, 1797512928986336, 'aaaaaaaaaaaa');"
               "INSERT INTO moz_formhistory VALUES (2, 'searchbar-history', 'loopback', 2,"
               " 1797512928986336, 1797512928986336, 'bbbbbbbbbbbb');"
               "INSERT INTO moz_sources VALUES (1, 'http://127.0.0.1');"
               "INSERT INTO moz_history_to_sources VALUES (1, 1);");
}

// Firefox's address bar cannot be typed into headless: visited pages of places.sqlite are marked
// the way Firefox marks a typed one (typed = 1, its first visit TRANSITION_TYPED).
inline bool markTyped(const QString& places, const QStringList& addresses) {
    SqliteDatabase database;
    if (!database.openExisting(places, SqliteDatabase::Access::ReadWrite))
        return false;
    for (const QString& address : addresses) {
        SqliteStatement typed(database.handle(), "UPDATE moz_places SET typed = 1 WHERE url = ?1");
        typed.bind(1, address);
        if (!typed.run())
            return false;
    }
    return database.execute(
        "UPDATE moz_historyvisits SET visit_type = 2 WHERE id IN (SELECT min(v.id) FROM "
        "moz_historyvisits v JOIN moz_places p ON p.id = v.place_id WHERE p.typed = 1 GROUP BY "
        "v.place_id)");
}

// A bookmark of a page of places.sqlite in "Other Bookmarks", added as Firefox adds one (its
// TEMP trigger counts it in foreign_count); guid: twelve characters of its own.
inline bool bookmark(const QString& places, const QString& address, const QString& guid) {
    SqliteDatabase database;
    if (!database.openExisting(places, SqliteDatabase::Access::ReadWrite))
        return false;
    SqliteStatement insert(
        database.handle(),
        "INSERT INTO moz_bookmarks (type, fk, parent, position, title, dateAdded, lastModified, "
        "guid) VALUES (1, (SELECT id FROM moz_places WHERE url = ?1), (SELECT id FROM "
        "moz_bookmarks WHERE guid = 'unfiled_____'), 0, 'Kept', 1797512928986336, "
        "1797512928986336, ?2)");
    insert.bind(1, address);
    insert.bind(2, guid);
    SqliteStatement count(database.handle(),
                          "UPDATE moz_places SET foreign_count = foreign_count + 1 WHERE url = ?1");
    count.bind(1, address);
    return insert.run() && count.run();
}

}  // namespace BrowserStoreFixtures
