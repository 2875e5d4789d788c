#pragma once

// Builders of browser store files for the URL cache tests: entry files of Chromium's simple cache
// and Firefox's cache2, and cookie databases with the browsers' schemas.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QtEndian>

#include "fs/NativePath.h"
#include "platform/SqliteDatabase.h"

namespace fixtures {

inline QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian64(quint64 value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A "<hash>_0" file: header, key, body, end record, headers stream, key digest, end record.
inline QByteArray chromiumEntry(const QByteArray& key, const QByteArray& body = "body",
                                quint64 magic = 0xfcfb6d1ba7725c30ULL, quint32 version = 5) {
    QByteArray file = littleEndian64(magic) + littleEndian32(version) +
                      littleEndian32(quint32(key.size())) + littleEndian32(0x12345678) +
                      littleEndian32(0) + key + body;
    const QByteArray endRecord = littleEndian64(0xf4fa6f45970d41d8ULL) + littleEndian32(1) +
                                 littleEndian32(0) + littleEndian32(0) + littleEndian32(0);
    const QByteArray headers = "HTTP/1.1 200 OK";
    file += endRecord + headers + QByteArray(32, 'k') + littleEndian64(0xf4fa6f45970d41d8ULL) +
            littleEndian32(3) + littleEndian32(0) + littleEndian32(quint32(headers.size())) +
            littleEndian32(0);
    return file;
}

// A cache2 entry: data, metadata hash, chunk hashes, header, key, NUL, elements, offset.
inline QByteArray firefoxEntry(const QByteArray& key, const QByteArray& data = "data",
                               quint32 version = 3) {
    QByteArray file = data + bigEndian32(0xabcdef01);
    const qsizetype chunks = (data.size() + 256 * 1024 - 1) / (256 * 1024);
    file += QByteArray(2 * chunks, 'h');
    const quint32 fields[] = {version, 1, 2, 3, 4, 5, quint32(key.size()), 0};
    const int fieldCount = version == 1 ? 7 : 8;
    for (int i = 0; i < fieldCount; ++i)
        file += bigEndian32(fields[i]);
    file += key + '\0' + QByteArray("request-method\0GET\0", 19);
    file += bigEndian32(quint32(data.size()));
    return file;
}

// Host and path are stored as NativePath::toBytes gives them, so a lone surrogate U+DCxx
// stands for a byte that is not UTF-8.
struct CookieRow {
    QString host;
    QString name;
    QString path;
};

inline bool createChromiumCookies(const QString& file, const QList<CookieRow>& rows) {
    SqliteDatabase database;
    QDir().mkpath(QFileInfo(file).path());
    if (!database.open(file) ||
        !database.execute(
            "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);"
            "INSERT INTO meta VALUES('version', '24'), ('last_compatible_version', '24');"
            "CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL,"
            " top_frame_site_key TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,"
            " encrypted_value BLOB NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL,"
            " is_secure INTEGER NOT NULL, is_httponly INTEGER NOT NULL,"
            " last_access_utc INTEGER NOT NULL, has_expires INTEGER NOT NULL,"
            " is_persistent INTEGER NOT NULL, priority INTEGER NOT NULL,"
            " samesite INTEGER NOT NULL, source_scheme INTEGER NOT NULL,"
            " source_port INTEGER NOT NULL, last_update_utc INTEGER NOT NULL,"
            " source_type INTEGER NOT NULL, has_cross_site_ancestor INTEGER NOT NULL);"
            "CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key,"
            " has_cross_site_ancestor, name, path, source_scheme, source_port);"))
        return false;
    SqliteTransaction transaction(database);
    for (const CookieRow& row : rows) {
        SqliteStatement insert(database.handle(),
                               "INSERT INTO cookies VALUES(13300000000000000, CAST(?1 AS TEXT),"
                               " '', ?2, '', x'763130', CAST(?3 AS TEXT), 0, 0, 0, 0, 0, 0, 1,"
                               " -1, 1, 80, 0, 1, 1)");
        insert.bindBlob(1, NativePath::toBytes(row.host));
        insert.bind(2, row.name);
        insert.bindBlob(3, NativePath::toBytes(row.path));
        if (!insert.run())
            return false;
    }
    return transaction.commit();
}

inline bool createFirefoxCookies(const QString& file, const QList<CookieRow>& rows) {
    SqliteDatabase database;
    QDir().mkpath(QFileInfo(file).path());
    if (!database.open(file) || !database.execute("PRAGMA journal_mode=WAL") ||
        !database.execute(
            "PRAGMA user_version=17;"
            "CREATE TABLE moz_cookies(id INTEGER PRIMARY KEY,"
            " originAttributes TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, host TEXT,"
            " path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER,"
            " isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0,"
            " sameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0,"
            " isPartitionedAttributeSet INTEGER DEFAULT 0, updateTime INTEGER,"
            " CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));"
            "CREATE TABLE moz_other(note TEXT); INSERT INTO moz_other VALUES('kept');"))
        return false;
    for (const CookieRow& row : rows) {
        SqliteStatement insert(database.handle(),
                               "INSERT INTO moz_cookies(name, value, host, path, expiry,"
                               " lastAccessed, creationTime, isSecure, isHttpOnly, sameSite,"
                               " schemeMap, updateTime) VALUES(?1, 'v', CAST(?2 AS TEXT),"
                               " CAST(?3 AS TEXT), 1, 1, 1, 0, 0, 256, 1, 1)");
        insert.bind(1, row.name);
        insert.bindBlob(2, NativePath::toBytes(row.host));
        insert.bindBlob(3, NativePath::toBytes(row.path));
        if (!insert.run())
            return false;
    }
    return true;
}

// The (host, name, path) rows left in a cookie table, sorted; for checks after a deletion. Read
// without leaving -wal or -shm files behind.
inline QStringList cookieRows(const QString& file, const char* sql) {
    QStringList rows;
    SqliteDatabase database;
    if (!database.openExisting(file, SqliteDatabase::Access::Snapshot))
        return {"unreadable"};
    SqliteStatement select(database.handle(), sql);
    while (select.next())
        rows << select.text(0) + ' ' + select.text(1) + ' ' + select.text(2);
    rows.sort();
    return rows;
}

}  // namespace fixtures
