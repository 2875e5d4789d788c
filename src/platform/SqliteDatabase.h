#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement with bound parameters; finalized when it goes out of scope.
// Parameters are numbered from 1, result columns from 0.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* database, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }

    void bind(int index, qint64 number);
    void bind(int index, const QString& text);
    void bindBlob(int index, const QByteArray& bytes);

    // Runs one step: true when a row is there to read. False at the end and on an error;
    // failed() tells them apart.
    bool next();
    // Runs a statement that returns no rows; true when it went through.
    bool run();
    bool failed() const { return m_failed; }

    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

  private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
    bool m_failed = false;
};

// A connection to one SQLite database file.
class SqliteDatabase {
  public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file, creating it (owner-only) when missing. A symbolic link in its place is
    // refused.
    bool open(const QString& path);

    // How a database that another program owns is opened.
    enum class Access {
        ReadWrite,
        ReadOnly,
        // Reads the file as it stands without taking a lock or writing anything beside it (for a
        // database that its owner has open).
        Snapshot,
    };
    // Opens an existing regular file, never creating one and refusing a symbolic link.
    bool openExisting(const QString& path, Access access);
    bool isOpen() const { return m_database != nullptr; }

    // Runs SQL that takes no parameters (schema, pragmas, transaction control).
    bool execute(const char* sql);
    qint64 lastInsertId() const;
    int changes() const;
    QString lastError() const;

    sqlite3* handle() const { return m_database; }

  private:
    sqlite3* m_database = nullptr;
};

// A write transaction that rolls back unless committed.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();

  private:
    SqliteDatabase& m_database;
    bool m_active = false;
};
