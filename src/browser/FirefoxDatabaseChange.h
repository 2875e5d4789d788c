#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "browser/DatabaseSchema.h"
#include "browser/KeptLog.h"
#include "browser/StoreOutcome.h"

class SqliteDatabase;
class SqliteTransaction;

// One change to a database of a closed Firefox profile, made in a single write transaction. The
// file is opened as it is (never created, no symbolic link followed); deleted rows are overwritten
// in the file (secure_delete) and, after the commit, the write-ahead log is folded into it and
// emptied, so that what was removed does not linger in free pages or old log frames. Foreign keys
// are on, as Firefox has them, so that rows keyed on a removed one go with it.
class FirefoxDatabaseChange {
  public:
    explicit FirefoxDatabaseChange(QString path);
    ~FirefoxDatabaseChange();
    FirefoxDatabaseChange(const FirefoxDatabaseChange&) = delete;
    FirefoxDatabaseChange& operator=(const FirefoxDatabaseChange&) = delete;

    // Whether a database is there as begin() finds it: Absent when nothing is at path, Link for
    // a symbolic link (never followed), Failed when something else is, else Changed.
    static StoreOutcome presenceOf(const QString& path);

    // Attaches another database of the profile under this name when it is there (before
    // begin()); false when it is missing or cannot be attached. The transaction covers it too;
    // when it is locked, begin() answers Locked. One that StoreReading would leave alone is not
    // attached.
    bool attach(const QString& path, const char* name);
    // Opens the file, takes the write lock and reads the schema: Changed when the change may go
    // on; otherwise the store is left as StoreReading::open() finds it (Absent, Link, Locked,
    // Damaged, NewerVersion, ...).
    StoreOutcome begin();
    const DatabaseSchema& schema() const { return m_schema; }
    SqliteDatabase& database() { return *m_database; }

    // Runs SQL that returns no rows; false (and every later call false) after an error.
    bool run(const QByteArray& sql);
    // Commits and empties the write-ahead log: Changed, or what the failure means.
    StoreOutcome commit();
    // What the last error means: Locked for a locked file, else Failed.
    StoreOutcome failure() const;

  private:
    // Whether the store may be changed, as its listing finds it; asked once.
    StoreOutcome check();
    bool open();

    QString m_path;
    DatabaseSchema m_schema;
    // In this order, so that an uncommitted transaction rolls back before its connection closes.
    KeptLog m_log;  // before the connection, so that it acts once the connection is closed
    std::unique_ptr<SqliteDatabase> m_database;
    std::unique_ptr<SqliteTransaction> m_transaction;
    std::optional<StoreOutcome> m_checked;
    bool m_failed = false;
    bool m_attachLocked = false;
};
