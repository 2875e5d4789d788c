#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class SqliteDatabase;

// What a database holds, read from its own schema: a browser's store is changed only when its
// tables and columns are the ones this program knows.
namespace SqliteSchema {

// The column names of a table of the main database; empty when there is no such table or the
// schema cannot be read.
QSet<QString> columns(SqliteDatabase& database, const QString& table);
bool hasTable(SqliteDatabase& database, const QString& table);
// Whether the table exists with at least these columns.
bool hasColumns(SqliteDatabase& database, const QString& table, const QStringList& wanted);

}  // namespace SqliteSchema
