#pragma once

#include <QString>
#include <memory>

#include "browser/DatabaseSchema.h"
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

    // Changed when the file is open and its schema read; Absent when there is no regular file;
    // BrowserRunning when a browser holds it locked; Failed when it is no database that can be
    // read and written (then the clean would fail too).
    StoreOutcome open(const QString& path);
    SqliteDatabase& database() { return *m_database; }
    const DatabaseSchema& schema() const { return m_schema; }

  private:
    std::unique_ptr<SqliteDatabase> m_database;
    DatabaseSchema m_schema;
    bool m_reading = false;
    QString m_madeShm;  // the -shm file this connection made beside a log it must leave
};
