#pragma once

#include <QHash>
#include <QStringList>

#include "registry/Registry.h"

class FileManagerActions;

// The registry with the shell verbs of HKEY_CLASSES_ROOT served for the file managers: every
// key and value lives in the store below, and a command line written as the default value of
// "*\shell\<verb>\command" (every file) or "Directory\shell\<verb>\command" (folders) is also
// published as that verb's entry in the file managers. When publishing fails the value stays
// written and the write answers ERROR_ACCESS_DENIED, as the system's registry refuses a program
// that may not change the file types. Deleting such a key or value leaves the file managers'
// entries where they are.
class ShellVerbRegistryStore final : public RegistryStore {
  public:
    ShellVerbRegistryStore(RegistryStore& store, FileManagerActions& fileManagers);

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
    // The root and key names of an open key, as far as they are known.
    struct KeyPath {
        Registry::Handle root = 0;
        QStringList parts;
    };
    void remember(Registry::Handle parent, const QString& path, Registry::Handle key);

    RegistryStore& m_store;
    FileManagerActions& m_fileManagers;
    QHash<Registry::Handle, KeyPath> m_paths;
};
