#include "browser/StoreReading.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>

#include "browser/BrowserFiles.h"
#include "browser/SqliteStoreCheck.h"
#include "platform/SqliteDatabase.h"

namespace {

bool exists(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

// The -shm file this connection made goes only while no other connection uses it: a browser
// started meanwhile would otherwise lose the index it shares with its log. Every SQLite
// connection in WAL mode holds a read lock on one byte of the file while it has it open; the
// write lock on that byte is held over the removal.
void removeUnusedShm(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    constexpr off_t kInUseByte = 128;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kInUseByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_SETLK, &lock) == 0)
        ::unlink(QFile::encodeName(path).constData());
    ::close(fd);
}

}  // namespace

StoreReading::StoreReading() : m_database(std::make_unique<SqliteDatabase>()) {}

StoreReading::~StoreReading() {
    if (m_reading)
        m_database->execute("ROLLBACK");
    m_database.reset();
    if (!m_madeShm.isEmpty())
        removeUnusedShm(m_madeShm);
}

StoreOutcome StoreReading::open(const QString& path) {
    const StoreOutcome present = BrowserFiles::presence(path);
    if (present != StoreOutcome::Changed)
        return present;
    // The last connection to close folds the log into the file: a log left by the browser is
    // kept as it is instead, and so is the -shm file beside it, or its absence.
    const bool keepLog = exists(path + QStringLiteral("-wal"));
    const bool hadShm = exists(path + QStringLiteral("-shm"));
    if (!m_database->openExisting(path, SqliteDatabase::Access::ReadWrite))
        return StoreOutcome::Failed;
    if (keepLog) {
        sqlite3_db_config(m_database->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!hadShm)
            m_madeShm = path + QStringLiteral("-shm");
    }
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
