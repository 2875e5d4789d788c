#pragma once

#include <QString>
#include <memory>

#include "browser/DatabaseSchema.h"
#include "browser/KeptLog.h"
#include "browser/StoreOutcome.h"

class SqliteDatabase;

// One SQLite store of a browser profile opened to list what a clean would take from it, never to
// change it. It is opened for writing but query-only: nothing can be written, and closing it
// removes the -wal and -shm files that reading a database in WAL mode makes. A log that was
// there before (a browser that ended without closing its database) is left as it was, not
// folded into the file. Every query runs in one read transaction, so all of them see the same
// state. No symbolic link is followed and no file is made.
class StoreReading {
  public:
    StoreReading();
    ~StoreReading();
    StoreReading(const StoreReading&) = delete;
    StoreReading& operator=(const StoreReading&) = delete;

    // Changed when the file is open, its schema read and the store may be cleaned; Absent when
    // nothing is there; Link for a symbolic link; Locked when another program holds its write
    // lock; Damaged when it fails SQLite's integrity check; NewerVersion when a newer browser
    // wrote it than this program knows; Failed when it is no database that can be read and
    // written (then the clean would fail too). A clean asks this first, so that the listing and
    // the clean leave the same stores alone.
    StoreOutcome open(const QString& path);
    SqliteDatabase& database() { return *m_database; }
    const DatabaseSchema& schema() const { return m_schema; }

  private:
    // What the last SQLite error means for the store.
    StoreOutcome failure() const;

    KeptLog m_log;  // before the connection, so that it acts once the connection is closed
    std::unique_ptr<SqliteDatabase> m_database;
    DatabaseSchema m_schema;
    bool m_reading = false;
};
