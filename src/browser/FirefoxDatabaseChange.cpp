#include "browser/FirefoxDatabaseChange.h"

#include <sqlite3.h>

#include "browser/BrowserFiles.h"
#include "browser/StoreReading.h"
#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

FirefoxDatabaseChange::FirefoxDatabaseChange(QString path)
    : m_path(std::move(path)), m_database(std::make_unique<SqliteDatabase>()) {}

FirefoxDatabaseChange::~FirefoxDatabaseChange() {
    m_transaction.reset();
}

StoreOutcome FirefoxDatabaseChange::check() {
    // Read by its own connection, closed before the change opens one, so that a store left
    // alone keeps its log and everything beside it as it was.
    if (!m_checked)
        m_checked = StoreReading().open(m_path);
    return *m_checked;
}

bool FirefoxDatabaseChange::open() {
    if (m_database->isOpen())
        return true;
    if (check() != StoreOutcome::Changed)
        return false;
    // A log Firefox left stays as it is unless the change reaches the file.
    m_log.note(m_path);
    if (!m_database->openExisting(m_path, SqliteDatabase::Access::ReadWrite))
        return false;
    m_log.keepOn(m_database->handle());
    // Pragmas are per connection and must be set outside a transaction.
    return m_database->execute("PRAGMA secure_delete=ON") &&
           m_database->execute("PRAGMA foreign_keys=ON") &&
           m_database->execute("PRAGMA temp_store=MEMORY");
}

bool FirefoxDatabaseChange::attach(const QString& path, const char* name) {
    // ATTACH opens with the main file's flags, which refuse a link, but a missing file would be
    // created: only an existing regular file is attached, and only one that may be changed.
    if (!BrowserFiles::isRegularFile(path) || !open())
        return false;
    if (const StoreOutcome checked = StoreReading().open(path); checked != StoreOutcome::Changed) {
        // A locked file means Firefox runs, or another program has it: then nothing of the
        // profile is changed. Another one is left as it is, as one of a layout not known.
        m_attachLocked = checked == StoreOutcome::Locked;
        return false;
    }
    SqliteStatement statement(m_database->handle(), "ATTACH DATABASE ?1 AS ?2");
    statement.bind(1, path);
    statement.bind(2, QString::fromLatin1(name));
    if (statement.run())
        return true;
    m_attachLocked = failure() == StoreOutcome::Locked;
    return false;
}

StoreOutcome FirefoxDatabaseChange::presenceOf(const QString& path) {
    return BrowserFiles::presence(path);
}

StoreOutcome FirefoxDatabaseChange::begin() {
    if (const StoreOutcome present = presenceOf(m_path); present != StoreOutcome::Changed)
        return present;
    if (check() != StoreOutcome::Changed)
        return check();
    if (m_attachLocked)
        return StoreOutcome::Locked;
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
    m_log.release(m_database->handle());
    return StoreOutcome::Changed;
}

StoreOutcome FirefoxDatabaseChange::failure() const {
    const int code = m_database->isOpen() ? sqlite3_errcode(m_database->handle()) : SQLITE_ERROR;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ? StoreOutcome::Locked
                                                        : StoreOutcome::Failed;
}
