#include "registry/SqliteRegistryStore.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRegistryStore, "dorvane.registry.store", QtCriticalMsg)

using namespace Registry;

namespace {

constexpr Handle kFirstHandle = 0x100;
constexpr int kSchemaVersion = 1;

struct RootKey {
    Handle handle;
    const char* name;
};
constexpr RootKey kRootKeys[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

// Root keys are rows whose parent is 0. The AUTOINCREMENT ids are never reused, so a handle
// to a deleted key can never reach a key created later.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS keys ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " UNIQUE (parent, folded))",
    "CREATE TABLE IF NOT EXISTS key_values ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key_id INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE (key_id, folded))",
    "CREATE INDEX IF NOT EXISTS key_values_in_order ON key_values (key_id, id)",
    "PRAGMA user_version = 1",
};

Result fillValue(quint32 type, const QByteArray& data, quint32 room, RegistryValue* value) {
    value->type = type;
    value->size = quint32(data.size());
    if (value->size > room) {
        value->data.clear();
        return ERROR_MORE_DATA;
    }
    value->data = data;
    return ERROR_SUCCESS;
}

}  // namespace

SqliteRegistryStore::SqliteRegistryStore(const QString& databasePath) : m_nextHandle(kFirstHandle) {
    m_ready = m_database.open(databasePath) && prepareSchema() && loadRootIds();
    if (!m_ready)
        qCWarning(lcRegistryStore)
            << "cannot open the registry" << databasePath << m_database.lastError();
}

QString SqliteRegistryStore::foldName(const QString& name) {
    QList<uint> characters = name.toUcs4();
    for (uint& character : characters)
        character = QChar::toUpper(character);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             characters.size());
}

qint64 SqliteRegistryStore::schemaVersion() {
    SqliteStatement version(m_database.handle(), "PRAGMA user_version");
    return version.next() ? version.integer(0) : -1;
}

bool SqliteRegistryStore::prepareSchema() {
    // A registry already set up is only read here, so a file that cannot be written still opens.
    if (schemaVersion() == kSchemaVersion)
        return true;
    SqliteTransaction transaction(m_database);
    if (!transaction.isActive())
        return false;
    const qint64 found = schemaVersion();  // again: another process may have set it up meanwhile
    if (found == kSchemaVersion)
        return true;
    if (found != 0)
        return false;  // unreadable, or written by a newer program: leave it alone
    for (const char* sql : kSchema) {
        if (!m_database.execute(sql))
            return false;
    }
    for (const RootKey& root : kRootKeys) {
        SqliteStatement insert(
            m_database.handle(),
            "INSERT OR IGNORE INTO keys (parent, name, folded) VALUES (0, ?, ?)");
        insert.bind(1, QString::fromLatin1(root.name));
        insert.bind(2, foldName(QString::fromLatin1(root.name)));
        if (!insert.run())
            return false;
    }
    return transaction.commit();
}

bool SqliteRegistryStore::loadRootIds() {
    for (const RootKey& root : kRootKeys) {
        const qint64 id = findChild(0, QString::fromLatin1(root.name));
        if (id <= 0)
            return false;
        m_rootIds.insert(root.handle, id);
    }
    return true;
}

Result SqliteRegistryStore::failure(const char* operation) {
    qCWarning(lcRegistryStore) << operation << "failed:" << m_database.lastError();
    return ERROR_REGISTRY_IO_FAILED;
}

Result SqliteRegistryStore::resolve(Handle handle, OpenKey* key) {
    if (!m_ready)
        return ERROR_REGISTRY_IO_FAILED;
    if (isRoot(handle)) {
        *key = {m_rootIds.value(handle), KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    const auto open = m_openKeys.constFind(handle);
    if (open == m_openKeys.constEnd())
        return ERROR_INVALID_HANDLE;
    SqliteStatement exists(m_database.handle(), "SELECT 1 FROM keys WHERE id = ?");
    exists.bind(1, open->id);
    if (!exists.next())
        return exists.failed() ? failure("resolve") : ERROR_KEY_DELETED;
    *key = *open;
    return ERROR_SUCCESS;
}

qint64 SqliteRegistryStore::findChild(qint64 parent, const QString& name) {
    SqliteStatement find(m_database.handle(),
                         "SELECT id FROM keys WHERE parent = ? AND folded = ?");
    find.bind(1, parent);
    find.bind(2, foldName(name));
    if (find.next())
        return find.integer(0);
    return find.failed() ? -1 : 0;
}

Result SqliteRegistryStore::keyForValueChange(const SqliteTransaction& transaction, Handle handle,
                                              OpenKey* key, const char* operation) {
    if (!transaction.isActive())
        return failure(operation);
    if (const Result result = resolve(handle, key); result != ERROR_SUCCESS)
        return result;
    return (key->access & KEY_SET_VALUE) != 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

Result SqliteRegistryStore::findPath(qint64 from, const QStringList& parts, qint64* id) {
    *id = from;
    for (const QString& part : parts) {
        *id = findChild(*id, part);
        if (*id < 0)
            return failure("find key");
        if (*id == 0)
            return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_SUCCESS;
}

Handle SqliteRegistryStore::newHandle(qint64 id, quint32 access) {
    while (m_openKeys.contains(m_nextHandle) || m_nextHandle < kFirstHandle ||
           m_nextHandle >= HKEY_CLASSES_ROOT)
        m_nextHandle = (m_nextHandle < kFirstHandle || m_nextHandle >= HKEY_CLASSES_ROOT)
                           ? kFirstHandle
                           : m_nextHandle + 4;
    const Handle handle = m_nextHandle;
    m_nextHandle += 4;
    m_openKeys.insert(handle, {id, access});
    return handle;
}

Result SqliteRegistryStore::openKey(Handle parent, const QString& path, quint32 access,
                                    Handle* key) {
    OpenKey from;
    QStringList parts;
    qint64 id = 0;
    Result result = resolve(parent, &from);
    if (result == ERROR_SUCCESS)
        result = splitPath(path, &parts);
    if (result == ERROR_SUCCESS)
        result = findPath(from.id, parts, &id);
    if (result == ERROR_SUCCESS)
        *key = newHandle(id, access);
    return result;
}

Result SqliteRegistryStore::createKey(Handle parent, const QString& path, quint32 access,
                                      Handle* key, bool* created) {
    QStringList parts;
    if (const Result result = splitPath(path, &parts); result != ERROR_SUCCESS)
        return result;
    if (!m_ready)
        return ERROR_REGISTRY_IO_FAILED;
    SqliteTransaction transaction(m_database);
    if (!transaction.isActive())
        return failure("create key");
    OpenKey from;
    if (const Result result = resolve(parent, &from); result != ERROR_SUCCESS)
        return result;
    qint64 id = from.id;
    bool madeLast = false;
    for (const QString& part : parts) {
        const qint64 child = findChild(id, part);
        if (child < 0)
            return failure("create key");
        madeLast = child == 0;
        if (child > 0) {
            id = child;
            continue;
        }
        SqliteStatement insert(m_database.handle(),
                               "INSERT INTO keys (parent, name, folded) VALUES (?, ?, ?)");
        insert.bind(1, id);
        insert.bind(2, part);
        insert.bind(3, foldName(part));
        if (!insert.run())
            return failure("create key");
        id = m_database.lastInsertId();
    }
    if (!transaction.commit())
        return failure("create key");
    *key = newHandle(id, access);
    if (created != nullptr)
        *created = madeLast;
    return ERROR_SUCCESS;
}

Result SqliteRegistryStore::closeKey(Handle key) {
    if (isRoot(key))
        return ERROR_SUCCESS;
    return m_openKeys.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

Result SqliteRegistryStore::queryValue(Handle key, const QString& name, quint32 room,
                                       RegistryValue* value) {
    OpenKey open;
    if (const Result result = resolve(key, &open); result != ERROR_SUCCESS)
        return result;
    if ((open.access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    SqliteStatement query(m_database.handle(),
                          "SELECT type, data FROM key_values WHERE key_id = ? AND folded = ?");
    query.bind(1, open.id);
    query.bind(2, foldName(name));
    if (!query.next())
        return query.failed() ? failure("query value") : ERROR_FILE_NOT_FOUND;
    return fillValue(quint32(query.integer(0)), query.blob(1), room, value);
}

Result SqliteRegistryStore::setValue(Handle key, const QString& name, quint32 type,
                                     const QByteArray& data) {
    if (name.size() > MaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    if (!m_ready)
        return ERROR_REGISTRY_IO_FAILED;
    SqliteTransaction transaction(m_database);
    OpenKey open;
    if (const Result result = keyForValueChange(transaction, key, &open, "set value");
        result != ERROR_SUCCESS)
        return result;
    // Replacing keeps the row, and with it the name as first written and the value's place.
    SqliteStatement upsert(m_database.handle(),
                           "INSERT INTO key_values (key_id, name, folded, type, data)"
                           " VALUES (?, ?, ?, ?, ?) ON CONFLICT (key_id, folded)"
                           " DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.bind(1, open.id);
    upsert.bind(2, name);
    upsert.bind(3, foldName(name));
    upsert.bind(4, qint64(type));
    upsert.bindBlob(5, data);
    if (!upsert.run() || !transaction.commit())
        return failure("set value");
    return ERROR_SUCCESS;
}

Result SqliteRegistryStore::deleteKey(Handle parent, const QString& path) {
    QStringList parts;
    if (const Result result = splitPath(path, &parts); result != ERROR_SUCCESS)
        return result;
    if (!m_ready)
        return ERROR_REGISTRY_IO_FAILED;
    SqliteTransaction transaction(m_database);
    if (!transaction.isActive())
        return failure("delete key");
    OpenKey from;
    qint64 id = 0;
    Result result = resolve(parent, &from);
    if (result == ERROR_SUCCESS)
        result = findPath(from.id, parts, &id);
    if (result != ERROR_SUCCESS)
        return result;
    if (m_rootIds.key(id) != 0)
        return ERROR_ACCESS_DENIED;
    SqliteStatement subkeys(m_database.handle(), "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
    subkeys.bind(1, id);
    if (subkeys.next())
        return ERROR_ACCESS_DENIED;
    if (subkeys.failed())
        return failure("delete key");
    SqliteStatement values(m_database.handle(), "DELETE FROM key_values WHERE key_id = ?");
    values.bind(1, id);
    SqliteStatement self(m_database.handle(), "DELETE FROM keys WHERE id = ?");
    self.bind(1, id);
    if (!values.run() || !self.run() || !transaction.commit())
        return failure("delete key");
    return ERROR_SUCCESS;
}

Result SqliteRegistryStore::deleteValue(Handle key, const QString& name) {
    if (!m_ready)
        return ERROR_REGISTRY_IO_FAILED;
    SqliteTransaction transaction(m_database);
    OpenKey open;
    if (const Result result = keyForValueChange(transaction, key, &open, "delete value");
        result != ERROR_SUCCESS)
        return result;
    SqliteStatement remove(m_database.handle(),
                           "DELETE FROM key_values WHERE key_id = ? AND folded = ?");
    remove.bind(1, open.id);
    remove.bind(2, foldName(name));
    if (!remove.run())
        return failure("delete value");
    if (m_database.changes() == 0)
        return ERROR_FILE_NOT_FOUND;
    return transaction.commit() ? ERROR_SUCCESS : failure("delete value");
}

Result SqliteRegistryStore::enumKey(Handle key, quint32 index, QString* name) {
    OpenKey open;
    if (const Result result = resolve(key, &open); result != ERROR_SUCCESS)
        return result;
    if ((open.access & KEY_ENUMERATE_SUB_KEYS) == 0)
        return ERROR_ACCESS_DENIED;
    SqliteStatement list(m_database.handle(),
                         "SELECT name FROM keys WHERE parent = ? ORDER BY folded LIMIT 1 OFFSET ?");
    list.bind(1, open.id);
    list.bind(2, qint64(index));
    if (!list.next())
        return list.failed() ? failure("enumerate keys") : ERROR_NO_MORE_ITEMS;
    *name = list.text(0);
    return ERROR_SUCCESS;
}

Result SqliteRegistryStore::enumValue(Handle key, quint32 index, quint32 room, QString* name,
                                      RegistryValue* value) {
    OpenKey open;
    if (const Result result = resolve(key, &open); result != ERROR_SUCCESS)
        return result;
    if ((open.access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    SqliteStatement list(m_database.handle(),
                         "SELECT name, type, data FROM key_values WHERE key_id = ?"
                         " ORDER BY id LIMIT 1 OFFSET ?");
    list.bind(1, open.id);
    list.bind(2, qint64(index));
    if (!list.next())
        return list.failed() ? failure("enumerate values") : ERROR_NO_MORE_ITEMS;
    *name = list.text(0);
    return fillValue(quint32(list.integer(1)), list.blob(2), room, value);
}
