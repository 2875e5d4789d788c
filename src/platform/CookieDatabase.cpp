#include "platform/CookieDatabase.h"

#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

namespace {

const char* listSql(CookieDatabase::Format format) {
    return format == CookieDatabase::Format::Chromium
               ? "SELECT host_key, path FROM cookies GROUP BY host_key, path "
                 "ORDER BY host_key, path"
               : "SELECT host, path FROM moz_cookies GROUP BY host, path ORDER BY host, path";
}

const char* deleteSql(CookieDatabase::Format format) {
    return format == CookieDatabase::Format::Chromium
               ? "DELETE FROM cookies WHERE (host_key = ?1 OR host_key = '.' || ?1) AND path = ?2"
               : "DELETE FROM moz_cookies WHERE (host = ?1 OR host = '.' || ?1) AND path = ?2";
}

}  // namespace

CookieDatabase::CookieDatabase(QString path, Format format)
    : m_path(std::move(path)), m_format(format) {}

QList<CookieSite> CookieDatabase::sites(bool browserRunning) const {
    QList<CookieSite> result;
    SqliteDatabase database;
    // A running browser's file is read as it stands, without locks. A closed one is opened for
    // writing but only read: a read-only connection to a WAL database would leave its -wal and
    // -shm files behind, which a writing connection removes when it closes.
    const auto access =
        browserRunning ? SqliteDatabase::Access::Snapshot : SqliteDatabase::Access::ReadWrite;
    if (!database.openExisting(m_path, access) ||
        (!browserRunning && !database.execute("PRAGMA query_only=1")))
        return result;
    SqliteStatement statement(database.handle(), listSql(m_format));
    while (statement.next())
        result.append({statement.text(0), statement.text(1)});
    if (statement.failed()) {
        qCDebug(dorvanePlatformLog) << "cookie database not readable:" << m_path;
        result.clear();
    }
    return result;
}

bool CookieDatabase::removeSite(const QString& host, const QString& path) const {
    SqliteDatabase database;
    if (!database.openExisting(m_path, SqliteDatabase::Access::ReadWrite))
        return false;
    SqliteTransaction transaction(database);
    if (!transaction.isActive())
        return false;
    SqliteStatement statement(database.handle(), deleteSql(m_format));
    statement.bind(1, host);
    statement.bind(2, path);
    if (!statement.run())
        return false;
    const int removed = database.changes();
    return transaction.commit() && removed > 0;
}
