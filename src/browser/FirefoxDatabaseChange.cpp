#include "browser/FirefoxDatabaseChange.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

namespace {

bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FirefoxDatabaseChange::FirefoxDatabaseChange(QString path)
    : m_path(std::move(path)), m_database(std::make_unique<SqliteDatabase>()) {}

FirefoxDatabaseChange::~FirefoxDatabaseChange() {
    m_transaction.reset();
}

bool FirefoxDatabaseChange::open() {
    if (m_database->isOpen())
        return true;
    // Pragmas are per connection and must be set outside a transaction.
    return m_database->openExisting(m_path, SqliteDatabase::Access::ReadWrite) &&
           m_database->execute("PRAGMA secure_delete=ON") &&
           m_database->execute("PRAGMA foreign_keys=ON") &&
           m_database->execute("PRAGMA temp_store=MEMORY");
}

bool FirefoxDatabaseChange::attach(const QString& path, const char* name) {
    // ATTACH opens with the main file's flags, which refuse a link, but a missing file would be
    // created: only an existing regular file is attached.
    if (!isRegularFile(path) || !open())
        return false;
    SqliteStatement statement(m_database->handle(), "ATTACH DATABASE ?1 AS ?2");
    statement.bind(1, path);
    statement.bind(2, QString::fromLatin1(name));
    if (statement.run())
        return true;
    // A locked file means Firefox runs: then nothing of the profile is changed.
    m_attachLocked = failure() == StoreOutcome::BrowserRunning;
    return false;
}

StoreOutcome FirefoxDatabaseChange::presenceOf(const QString& path) {
    if (!QFile::exists(path) && !QFileInfo(path).isSymLink())
        return StoreOutcome::Absent;
    return isRegularFile(path) ? StoreOutcome::Changed : StoreOutcome::Failed;
}

StoreOutcome FirefoxDatabaseChange::begin() {
    if (presenceOf(m_path) == StoreOutcome::Absent)
        return StoreOutcome::Absent;
    if (m_attachLocked)
        return StoreOutcome::BrowserRunning;
    if (!open())
        return m_database->isOpen() ? failure() : StoreOutcome::Failed;
    m_transaction = std::make_unique<SqliteTransaction>(*m_database);
    if (!m_transaction->isActive() || !m_schema.read(*m_database)) {
        const StoreOutcome outcome = failure();
        m_transaction.reset();
        return outcome;
    }
    return StoreOutcome::Changed;
}

bool FirefoxDatabaseChange::run(const QByteArray& sql) {
    if (m_failed || !m_transaction)
        return false;
    m_failed = !m_database->execute(sql.constData());
    if (m_failed)
        qCDebug(dorvanePlatformLog)
            << "Firefox database not changed:" << m_path << m_database->lastError();
    return !m_failed;
}

StoreOutcome FirefoxDatabaseChange::commit() {
    if (m_failed || !m_transaction || !m_transaction->commit()) {
        const StoreOutcome outcome = failure();
        m_transaction.reset();
        return outcome;
    }
    m_transaction.reset();
    // The old frames of the log still hold what was deleted; TRUNCATE copies the new pages into
    // the file and empties the log. A file without a log answers it as a no-op.
    m_database->execute("PRAGMA wal_checkpoint(TRUNCATE)");
    return StoreOutcome::Changed;
}

StoreOutcome FirefoxDatabaseChange::failure() const {
    const int code = m_database->isOpen() ? sqlite3_errcode(m_database->handle()) : SQLITE_ERROR;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ? StoreOutcome::BrowserRunning
                                                        : StoreOutcome::Failed;
}
