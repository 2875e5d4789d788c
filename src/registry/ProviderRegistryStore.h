#pragma once

#include <QHash>
#include <QStringList>
#include <vector>

#include "registry/KeyProvider.h"
#include "registry/Registry.h"

// The registry with some keys served by providers (see KeyProvider) over a store beneath that
// holds everything else. A provided key exists when its provider has a list or the store holds
// the key; its values are the provider's followed by the store's of other names. The keys above
// a provided key that exists exist too, and list it among their subkeys. Deleting a provided key
// clears the provider's list and deletes the store's key; like any key it is refused while it has
// subkeys (provided or stored). The store keeps its own rules for everything not provided.
//
// Every handle this store gives out is its own, tied to the root and the path it was opened by,
// and to the store's handle when the store holds the key.
class ProviderRegistryStore final : public RegistryStore {
  public:
    // The providers must outlive this store; their keys must differ.
    ProviderRegistryStore(RegistryStore& store, std::vector<KeyProvider*> providers);
    ~ProviderRegistryStore() override;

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

  private:
    struct OpenKey {
        Registry::Handle root = 0;
        QStringList parts;            // the path below root, as opened
        Registry::Handle stored = 0;  // the store's handle, 0 when the store lacks the key
        quint32 access = 0;
        // The values an enumeration from index 0 found, so that later indexes need not read the
        // provider's files again.
        QList<ProvidedValue> listed;
    };
    // Where an operation on a handle with a path below it lands.
    struct Target {
        Registry::Handle root = 0;
        QStringList parts;          // from the root
        Registry::Handle base = 0;  // the handle to give the store with the relative path
        QString relative;
    };

    Registry::Result target(Registry::Handle parent, const QString& path, Target* target) const;
    Registry::Result resolve(Registry::Handle key, const OpenKey** open) const;
    KeyProvider* providerAt(Registry::Handle root, const QStringList& parts) const;
    // The names of the provided keys that exist directly below root\parts, as the providers
    // spell them.
    QStringList providedChildren(Registry::Handle root, const QStringList& parts) const;
    bool existsVirtually(Registry::Handle root, const QStringList& parts) const;
    // Every value of the key: the provider's, then the store's of other names.
    Registry::Result allValues(const OpenKey& open, QList<ProvidedValue>* values);
    Registry::Result storedKeyFor(OpenKey& open);
    Registry::Handle newHandle(OpenKey open);

    RegistryStore& m_store;
    struct Mount {
        KeyProvider* provider;
        Registry::Handle root;
        QStringList parts;  // as the provider writes them
    };
    std::vector<Mount> m_mounts;
    QHash<Registry::Handle, OpenKey> m_open;
    Registry::Handle m_nextHandle;
};
