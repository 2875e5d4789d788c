#pragma once

#include <QString>

struct sqlite3;

// The write-ahead log a browser left beside its store (it ended without closing the database),
// kept as it is by a connection that may end up not changing the store: the connection does not
// fold the log into the file when it closes, and a -shm file it made goes again once no other
// program uses it. A change that reached the file and emptied the log lets the close tidy up as
// SQLite does. Notes what is there before the connection opens; acts when it is destroyed, so
// it must outlive the connection.
class KeptLog {
  public:
    KeptLog() = default;
    ~KeptLog();
    KeptLog(const KeptLog&) = delete;
    KeptLog& operator=(const KeptLog&) = delete;

    // Before the store at path is opened.
    void note(const QString& path);
    // Once it is open: its close leaves a log that is there as it is.
    void keepOn(sqlite3* connection);
    // After a change was written and the log emptied: the close removes the log and the -shm.
    void release(sqlite3* connection);

  private:
    bool m_log = false;
    bool m_released = false;
    QString m_madeShm;  // the -shm file the connection will have made beside the log
};
