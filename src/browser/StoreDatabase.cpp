#include "browser/StoreDatabase.h"

#include <sqlite3.h>

#include "browser/StoreReading.h"
#include "platform/PlatformLog.h"

StoreDatabase::~StoreDatabase() {
    m_transaction.reset();
}

StoreOutcome StoreDatabase::begin(const QString& path) {
    // Nothing is changed in a store its listing would leave alone; the reading connection is
    // closed again before this one opens, so that it changes nothing beside the store either.
    if (const StoreOutcome checked = StoreReading().open(path); checked != StoreOutcome::Changed)
        return checked;
    // A log the browser left stays as it is unless the change reaches the file.
    m_log.note(path);
    if (!m_database.openExisting(path, SqliteDatabase::Access::ReadWrite))
        return StoreOutcome::Failed;
    m_log.keepOn(m_database.handle());
    // A rollback journal is truncated after the commit, not left to be unlinked with the old
    // pages in it; a database in WAL mode stays in WAL mode (the browser chose it).
    // A large history changes most of its pages: kept in memory until the commit, they are
    // written once instead of spilled (with a sync of the journal each time) along the way.
    if (!execute("PRAGMA secure_delete=ON") || !execute("PRAGMA cache_size=-131072") ||
        !execute("PRAGMA temp_store=MEMORY") ||
        (journalMode() == QLatin1String("delete") && !execute("PRAGMA journal_mode=TRUNCATE")))
        return failure();
    m_transaction = std::make_unique<SqliteTransaction>(m_database);
    if (!m_transaction->isActive()) {
        m_locked = m_locked || (sqlite3_errcode(m_database.handle()) & 0xff) == SQLITE_BUSY;
        return failure();
    }
    return StoreOutcome::Changed;
}

bool StoreDatabase::execute(const char* sql) {
    if (m_database.execute(sql))
        return true;
    const int code = sqlite3_errcode(m_database.handle()) & 0xff;
    m_locked = m_locked || code == SQLITE_BUSY || code == SQLITE_LOCKED;
    qCDebug(dorvanePlatformLog) << "browser store:" << m_database.lastError();
    return false;
}

StoreOutcome StoreDatabase::commit() {
    if (!m_transaction || !m_transaction->commit()) {
        m_transaction.reset();
        return failure();
    }
    m_transaction.reset();
    // A WAL file holds the deleted rows' old pages until it is checkpointed and emptied.
    if (journalMode() == QLatin1String("wal"))
        execute("PRAGMA wal_checkpoint(TRUNCATE)");
    m_log.release(m_database.handle());
    return StoreOutcome::Changed;
}

QString StoreDatabase::journalMode() {
    SqliteStatement mode(m_database.handle(), "PRAGMA journal_mode");
    return mode.next() ? mode.text(0).toLower() : QString();
}

StoreOutcome StoreDatabase::failure() const {
    return m_locked ? StoreOutcome::Locked : StoreOutcome::Failed;
}
