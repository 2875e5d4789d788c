#include "platform/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QUrl>

SqliteStatement::SqliteStatement(sqlite3* database, const char* sql) : m_database(database) {
    if (m_database == nullptr ||
        sqlite3_prepare_v2(m_database, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        m_failed = true;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int index, qint64 number) {
    if (m_statement != nullptr && sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK)
        m_failed = true;
}

void SqliteStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (m_statement != nullptr &&
        sqlite3_bind_text64(m_statement, index, utf8.constData(), quint64(utf8.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        m_failed = true;
}

void SqliteStatement::bindBlob(int index, const QByteArray& bytes) {
    if (m_statement == nullptr)
        return;
    // A zero-length blob, not NULL, for empty data.
    const int status = bytes.isEmpty()
                           ? sqlite3_bind_zeroblob(m_statement, index, 0)
                           : sqlite3_bind_blob64(m_statement, index, bytes.constData(),
                                                 quint64(bytes.size()), SQLITE_TRANSIENT);
    if (status != SQLITE_OK)
        m_failed = true;
}

bool SqliteStatement::next() {
    if (m_statement == nullptr || m_failed)
        return false;
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW)
        return true;
    if (status != SQLITE_DONE)
        m_failed = true;
    return false;
}

bool SqliteStatement::run() {
    next();
    return !m_failed;
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteStatement::blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes != nullptr ? QByteArray(bytes, size) : QByteArray();
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(m_database);
}

bool SqliteDatabase::open(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    // Create a missing file owner-only first: the registry may hold what the user keeps private,
    // and SQLite gives its journal the same permissions.
    const int fd = ::open(file.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.constData(), &m_database, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m_database);
        m_database = nullptr;
        return false;
    }
    // Another process (a second copy of the program) may hold the file briefly.
    sqlite3_busy_timeout(m_database, 5000);
    return true;
}

bool SqliteDatabase::openExisting(const QString& path, Access access) {
    struct stat info {};
    const QByteArray file = QFile::encodeName(path);
    if (m_database != nullptr || ::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    QByteArray name = file;
    int flags = SQLITE_OPEN_NOFOLLOW;
    switch (access) {
        case Access::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case Access::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Access::Snapshot:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
            break;
    }
    if (sqlite3_open_v2(name.constData(), &m_database, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m_database);
        m_database = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_database, 1000);
    return true;
}

bool SqliteDatabase::execute(const char* sql) {
    return m_database != nullptr &&
           sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_database);
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(m_database);
}

QString SqliteDatabase::lastError() const {
    return m_database != nullptr ? QString::fromUtf8(sqlite3_errmsg(m_database)) : QString();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : m_database(database) {
    // IMMEDIATE takes the write lock at once, so a concurrent writer waits here, not halfway.
    m_active = m_database.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_active)
        m_database.execute("ROLLBACK");
}

bool SqliteTransaction::commit() {
    if (!m_active)
        return false;
    m_active = false;
    if (m_database.execute("COMMIT"))
        return true;
    m_database.execute("ROLLBACK");
    return false;
}
