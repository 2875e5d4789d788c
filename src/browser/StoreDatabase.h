#pragma once

#include <QString>
#include <memory>

#include "browser/KeptLog.h"
#include "browser/StoreOutcome.h"
#include "platform/SqliteDatabase.h"

// One SQLite store of a browser profile opened for a change made in a single transaction. What
// is deleted is overwritten in the file (secure_delete) and nothing of it stays in the journal
// or write-ahead log beside it once the change is done. Nothing changes unless commit() is called.
class StoreDatabase {
  public:
    StoreDatabase() = default;
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Opens the file and takes its write lock. Changed when the transaction is open; otherwise
    // the store is left as StoreReading::open() finds it, Locked when another program took the
    // lock meanwhile, Failed for anything else.
    StoreOutcome begin(const QString& path);
    // Runs SQL without parameters; false (and the transaction doomed) when it failed.
    bool execute(const char* sql);
    SqliteDatabase& database() { return m_database; }
    // Writes the change and empties the journal or log; Changed when it reached the file.
    StoreOutcome commit();
    // What the last failure means: Locked when the file was locked, else Failed.
    StoreOutcome failure() const;

  private:
    QString journalMode();

    KeptLog m_log;  // before the connection, so that it acts once the connection is closed
    SqliteDatabase m_database;
    // Declared after the connection, so that it rolls back before the connection closes.
    std::unique_ptr<SqliteTransaction> m_transaction;
    bool m_locked = false;
};
