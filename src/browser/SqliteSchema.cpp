#include "browser/SqliteSchema.h"

#include "platform/SqliteDatabase.h"

QSet<QString> SqliteSchema::columns(SqliteDatabase& database, const QString& table) {
    QSet<QString> names;
    SqliteStatement statement(database.handle(), "SELECT name FROM pragma_table_info(?1, 'main')");
    statement.bind(1, table);
    while (statement.next())
        names.insert(statement.text(0));
    return statement.failed() ? QSet<QString>() : names;
}

bool SqliteSchema::hasTable(SqliteDatabase& database, const QString& table) {
    return !columns(database, table).isEmpty();
}

bool SqliteSchema::hasColumns(SqliteDatabase& database, const QString& table,
                              const QStringList& wanted) {
    const QSet<QString> present = columns(database, table);
    if (present.isEmpty())
        return false;
    for (const QString& column : wanted)
        if (!present.contains(column))
            return false;
    return true;
}
