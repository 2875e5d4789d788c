#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class SqliteDatabase;

// The tables of an open SQLite database and their columns, read once: a browser's store is
// changed only after its layout has been checked against the one this program was written for.
class DatabaseSchema {
  public:
    // The schema of the main database as read now; empty when it cannot be read.
    static DatabaseSchema of(SqliteDatabase& database);

    // The tables of the main database or of one attached under this name. False when the schema
    // could not be read (the file is locked, or not a database).
    bool read(SqliteDatabase& database, const QString& name = QStringLiteral("main"));

    bool hasTable(const QString& table) const { return m_columns.contains(table); }
    // Whether there is no table at all (a file the browser made but never filled).
    bool isEmpty() const { return m_columns.isEmpty(); }
    // Whether the table exists with every one of these columns.
    bool has(const QString& table, const QStringList& columns) const;
    // Whether the table has this column (false when the table is missing).
    bool hasColumn(const QString& table, const QString& column) const;

  private:
    QHash<QString, QSet<QString>> m_columns;
};
