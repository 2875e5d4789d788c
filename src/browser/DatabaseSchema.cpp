#include "browser/DatabaseSchema.h"

#include "platform/SqliteDatabase.h"

bool DatabaseSchema::read(SqliteDatabase& database, const QString& name) {
    m_columns.clear();
    SqliteStatement statement(database.handle(),
                              "SELECT m.name, c.name FROM pragma_table_list m"
                              " JOIN pragma_table_info(m.name, m.schema) c"
                              " WHERE m.schema = ?1 AND m.type = 'table'");
    statement.bind(1, name);
    while (statement.next())
        m_columns[statement.text(0)].insert(statement.text(1));
    return !statement.failed();
}

DatabaseSchema DatabaseSchema::of(SqliteDatabase& database) {
    DatabaseSchema schema;
    if (!schema.read(database))
        schema.m_columns.clear();
    return schema;
}

bool DatabaseSchema::has(const QString& table, const QStringList& columns) const {
    const auto found = m_columns.constFind(table);
    if (found == m_columns.cend())
        return false;
    for (const QString& column : columns)
        if (!found->contains(column))
            return false;
    return true;
}

bool DatabaseSchema::hasColumn(const QString& table, const QString& column) const {
    const auto found = m_columns.constFind(table);
    return found != m_columns.cend() && found->contains(column);
}
