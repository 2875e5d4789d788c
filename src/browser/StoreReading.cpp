#include "browser/StoreReading.h"

#include <sqlite3.h>

#include "browser/BrowserFiles.h"
#include "browser/SqliteStoreCheck.h"
#include "platform/SqliteDatabase.h"

StoreReading::StoreReading() : m_database(std::make_unique<SqliteDatabase>()) {}

StoreReading::~StoreReading() {
    if (m_reading)
        m_database->execute("ROLLBACK");
    m_database.reset();
}

StoreOutcome StoreReading::open(const QString& path) {
    const StoreOutcome present = BrowserFiles::presence(path);
    if (present != StoreOutcome::Changed)
        return present;
    // The last connection to close folds the log into the file: a log left by the browser is
    // kept as it is instead, and so is the -shm file beside it, or its absence.
    m_log.note(path);
    if (!m_database->openExisting(path, SqliteDatabase::Access::ReadWrite))
        return StoreOutcome::Failed;
    m_log.keepOn(m_database->handle());
    // A file SQLite could only open for reading cannot be cleaned either.
    if (sqlite3_db_readonly(m_database->handle(), "main") == 1)
        return StoreOutcome::Failed;
    // The clean takes the write lock: a store another program holds it on is left to that
    // program, in the listing as in the clean. Taking it and letting it go writes nothing.
    if (!m_database->execute("BEGIN IMMEDIATE"))
        return failure();
    m_database->execute("ROLLBACK");
    if (!m_database->execute("PRAGMA query_only=1") || !m_database->execute("BEGIN"))
        return failure();
    m_reading = true;
    // A large history is read across most of its pages, its indexes in random order: kept in
    // memory once read, they are not read again.
    if (!m_schema.read(*m_database) || !m_database->execute("PRAGMA cache_size=-131072"))
        return failure();
    const StoreOutcome checked = SqliteStoreCheck::check(*m_database, path);
    if (checked == StoreOutcome::Failed)
        return failure();
    return checked;
}

StoreOutcome StoreReading::failure() const {
    switch (sqlite3_errcode(m_database->handle()) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreOutcome::Locked;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreOutcome::Damaged;
        default:
            return StoreOutcome::Failed;
    }
}
