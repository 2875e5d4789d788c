#pragma once

#include "registry/Registry.h"

// Passes everything to a real store, but refuses what a test switches off, as a registry does
// for a program without the rights.
class RefusingStore final : public RegistryStore {
  public:
    explicit RefusingStore(RegistryStore& store) : m_store(store) {}
    bool refuseCreate = false;
    bool refuseOpen = false;
    bool refuseSet = false;
    // Refuses only opening for all access, as for a key the user may read but not change.
    bool refuseAllAccess = false;

    Registry::Result openKey(Registry::Handle parent, const QString& path, quint32 access,
                             Registry::Handle* key) override {
        if (refuseOpen || (refuseAllAccess && access == Registry::KEY_ALL_ACCESS))
            return Registry::ERROR_ACCESS_DENIED;
        return m_store.openKey(parent, path, access, key);
    }
    Registry::Result createKey(Registry::Handle parent, const QString& path, quint32 access,
                               Registry::Handle* key, bool* created) override {
        if (refuseCreate)
            return Registry::ERROR_ACCESS_DENIED;
        return m_store.createKey(parent, path, access, key, created);
    }
    Registry::Result closeKey(Registry::Handle key) override { return m_store.closeKey(key); }
    Registry::Result queryValue(Registry::Handle key, const QString& name, quint32 room,
                                RegistryValue* value) override {
        return m_store.queryValue(key, name, room, value);
    }
    Registry::Result setValue(Registry::Handle key, const QString& name, quint32 type,
                              const QByteArray& data) override {
        if (refuseSet)
            return Registry::ERROR_ACCESS_DENIED;
        return m_store.setValue(key, name, type, data);
    }
    Registry::Result deleteKey(Registry::Handle parent, const QString& path) override {
        return m_store.deleteKey(parent, path);
    }
    Registry::Result deleteValue(Registry::Handle key, const QString& name) override {
        return m_store.deleteValue(key, name);
    }
    Registry::Result enumKey(Registry::Handle key, quint32 index, QString* name) override {
        return m_store.enumKey(key, index, name);
    }
    Registry::Result enumValue(Registry::Handle key, quint32 index, quint32 room, QString* name,
                               RegistryValue* value) override {
        return m_store.enumValue(key, index, room, name, value);
    }

  private:
    RegistryStore& m_store;
};
