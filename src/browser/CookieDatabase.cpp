#include "browser/CookieDatabase.h"

#include "browser/BrowserFiles.h"
#include "browser/StoreReading.h"
#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

namespace {

const char* listSql(CookieDatabase::Format format) {
    return format == CookieDatabase::Format::Chromium
               ? "SELECT host_key, path FROM cookies GROUP BY host_key, path "
                 "ORDER BY host_key, path"
               : "SELECT host, path FROM moz_cookies GROUP BY host, path ORDER BY host, path";
}

// The stored bytes are bound as a blob: as text (in the file's own encoding, unchecked) they
// match a text value byte for byte, and as a blob a value stored as one.
const char* deleteSql(CookieDatabase::Format format) {
    return format == CookieDatabase::Format::Chromium
               ? "DELETE FROM cookies WHERE (host_key = CAST(?1 AS TEXT) OR host_key = ?1)"
                 " AND (path = CAST(?2 AS TEXT) OR path = ?2)"
               : "DELETE FROM moz_cookies WHERE (host = CAST(?1 AS TEXT) OR host = ?1)"
                 " AND (path = CAST(?2 AS TEXT) OR path = ?2)";
}

}  // namespace

CookieDatabase::CookieDatabase(QString path, Format format)
    : m_path(std::move(path)), m_format(format) {}

CookieDatabase::Sites CookieDatabase::sites(bool browserRunning) const {
    Sites result;
    result.outcome = BrowserFiles::presence(m_path);
    if (result.outcome != StoreOutcome::Changed)
        return result;
    // A running browser's file is read as it stands, without locks. A closed one is read as a
    // removal would find it first, so that what the listing offers is what can go.
    SqliteDatabase snapshot;
    StoreReading reading;
    SqliteDatabase* database = &snapshot;
    if (browserRunning) {
        if (!snapshot.openExisting(m_path, SqliteDatabase::Access::Snapshot))
            return result;
    } else {
        result.outcome = reading.open(m_path);
        if (result.outcome != StoreOutcome::Changed)
            return result;
        // A file with no table yet holds no cookie: nothing is there to leave alone.
        if (reading.schema().isEmpty())
            return result;
        const bool chromium = m_format == Format::Chromium;
        if (!reading.schema().has(chromium ? "cookies" : "moz_cookies",
                                  {chromium ? "host_key" : "host", "path"})) {
            result.outcome = StoreOutcome::UnknownSchema;
            return result;
        }
        database = &reading.database();
    }
    SqliteStatement statement(database->handle(), listSql(m_format));
    while (statement.next())
        result.sites.append(
            {statement.text(0), statement.text(1), statement.blob(0), statement.blob(1)});
    if (statement.failed()) {
        qCDebug(dorvanePlatformLog) << "cookie database not readable:" << m_path;
        result.sites.clear();
        if (!browserRunning)
            result.outcome = StoreOutcome::Failed;
    }
    return result;
}

bool CookieDatabase::removeSite(const CookieSite& site) const {
    CookieRemoval removal(m_path, m_format);
    return removal.removeSite(site) && removal.commit();
}

CookieRemoval::CookieRemoval(QString path, CookieDatabase::Format format)
    : m_path(std::move(path)), m_format(format) {}

// The transaction rolls back before its connection closes.
CookieRemoval::~CookieRemoval() {
    m_transaction.reset();
}

bool CookieRemoval::begin() {
    if (m_transaction || m_failed)
        return !m_failed;
    // Nothing is removed from a store the listing leaves alone.
    if (StoreReading().open(m_path) != StoreOutcome::Changed) {
        m_failed = true;
        return false;
    }
    m_database = std::make_unique<SqliteDatabase>();
    if (m_database->openExisting(m_path, SqliteDatabase::Access::ReadWrite))
        m_transaction = std::make_unique<SqliteTransaction>(*m_database);
    m_failed = !m_transaction || !m_transaction->isActive();
    return !m_failed;
}

bool CookieRemoval::removeSite(const CookieSite& site) {
    if (!begin())
        return false;
    SqliteStatement statement(m_database->handle(), deleteSql(m_format));
    statement.bindBlob(1, site.storedHost);
    statement.bindBlob(2, site.storedPath);
    return statement.run() && m_database->changes() > 0;
}

bool CookieRemoval::commit() {
    if (!m_transaction)
        return !m_failed;
    const bool written = m_transaction->commit();
    m_transaction.reset();
    m_database.reset();
    return written;
}
