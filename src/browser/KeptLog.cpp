#include "browser/KeptLog.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>

namespace {

bool exists(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

// The -shm file goes only while no other connection uses it: a browser started meanwhile would
// otherwise lose the index it shares with its log. Every SQLite connection in WAL mode holds a
// read lock on one byte of the file while it has it open; the write lock on that byte is held
// over the removal.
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

KeptLog::~KeptLog() {
    if (!m_released && !m_madeShm.isEmpty())
        removeUnusedShm(m_madeShm);
}

void KeptLog::note(const QString& path) {
    m_log = exists(path + QStringLiteral("-wal"));
    m_madeShm =
        m_log && !exists(path + QStringLiteral("-shm")) ? path + QStringLiteral("-shm") : QString();
}

void KeptLog::keepOn(sqlite3* connection) {
    if (m_log)
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void KeptLog::release(sqlite3* connection) {
    m_released = true;
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}
