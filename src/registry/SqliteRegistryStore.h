#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/SqliteDatabase.h"
#include "registry/Registry.h"

// The registry kept in one SQLite file ("registry.db" in the program folder). Every write is
// one transaction, so a failed or interrupted write leaves the registry as it was. Names are
// stored as written beside an upper-cased form that lookups and the subkey order use.
class SqliteRegistryStore final : public RegistryStore {
  public:
    // Opens the file, creating it when missing; the folder must exist. When it cannot be
    // opened, isOpen() is false and every operation answers ERROR_REGISTRY_IO_FAILED.
    explicit SqliteRegistryStore(const QString& databasePath);

    bool isOpen() const { return m_ready; }

    Registry::Result openKey(Registry::Handle parent, const QString& path, quint32 access,
                             Registry::Handle* key) override;
    Registry::Result createKey(Registry::Handle parent, const QString& path, quint32 access,
                               Registry::Handle* key, bool* created = nullptr) override;
    Registry::Result closeKey(Registry::Handle key) override;
    Registry::Result queryValue(Registry::Handle key, const QString& name, quint32 room,
                                RegistryValue* value) override;
    Registry::Result setValue(Registry::Handle key, const QString& name, quint32 type,
                              const QByteArray& data) override;
    Registry::Result deleteKey(Registry::Handle parent, const QString& path) override;
    Registry::Result deleteValue(Registry::Handle key, const QString& name) override;
    Registry::Result enumKey(Registry::Handle key, quint32 index, QString* name) override;
    Registry::Result enumValue(Registry::Handle key, quint32 index, quint32 room, QString* name,
                               RegistryValue* value) override;

    // The form names are compared and ordered by: each character in upper case, one for one,
    // as Windows compares registry names.
    static QString foldName(const QString& name);

  private:
    struct OpenKey {
        qint64 id = 0;
        quint32 access = 0;
    };

    qint64 schemaVersion();
    bool prepareSchema();
    bool loadRootIds();
    Registry::Result resolve(Registry::Handle handle, OpenKey* key);
    // Inside the caller's transaction: the key whose values the handle may change.
    Registry::Result keyForValueChange(const SqliteTransaction& transaction,
                                       Registry::Handle handle, OpenKey* key,
                                       const char* operation);
    // Follows parts down from the key with id from; *id is 0 when a key is missing.
    Registry::Result findPath(qint64 from, const QStringList& parts, qint64* id);
    // The child's id, 0 when there is none, -1 when the store failed.
    qint64 findChild(qint64 parent, const QString& name);
    Registry::Handle newHandle(qint64 id, quint32 access);
    Registry::Result failure(const char* operation);

    SqliteDatabase m_database;
    bool m_ready = false;
    QHash<Registry::Handle, qint64> m_rootIds;
    QHash<Registry::Handle, OpenKey> m_openKeys;
    Registry::Handle m_nextHandle;
};
