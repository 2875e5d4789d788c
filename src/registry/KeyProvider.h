#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "registry/Registry.h"

// One value of a provided key, as the provider hands it out.
struct ProvidedValue {
    QString name;
    quint32 type = Registry::REG_SZ;
    QByteArray data;  // as the store keeps data: Registry::textData() for text
};

// One registry key whose values are a list the desktop keeps elsewhere (a recent-document list,
// a command history, a player's recent files). ProviderRegistryStore mounts it at key() and
// sends there every reading, deleting and writing of that key's values; the key's subkeys, and
// every value a provider does not take, stay in the private store beneath.
//
// The contract, which ProviderRegistryStore relies on:
// - key(): the root and the path below it ("Software\Microsoft\...\RecentDocs"), fixed for the
//   provider's life. Compared without regard to case.
// - values(): the real entries, in the order the program keeps them, read afresh on every call
//   (no cache: another program may have changed its file since). std::nullopt when no program
//   on this machine keeps such a list (not installed, never written one): the key then does
//   not exist, unless the private store holds it. An existing but empty list is an
//   empty list: the key exists without values. Names are unique without regard to case and
//   stay the same for one entry between calls, so that remove() can name it. A store that cannot
//   be read (damaged, unreadable) adds nothing to the list; the provider reports it itself
//   (a warning in its logging category) and leaves it untouched.
// - isListed(): values().has_value(), as cheaply as the provider can tell it.
// - clear(): deleting the key: every entry is removed from every real store, each store's file
//   keeping everything else as the program wrote it. ERROR_SUCCESS when every store is now
//   empty or absent; ERROR_REGISTRY_IO_FAILED when any store could not be read or written (the
//   others are still cleared; the failed one is left as it was).
// - remove(name): deleting one value; ERROR_FILE_NOT_FOUND when values() has no such name,
//   ERROR_REGISTRY_IO_FAILED when a store could not be changed.
// - write(name, type, data): a value written to the key. std::nullopt: the private store keeps
//   the value as any other (creating the key there when needed); the provider may have acted on
//   it first (switched a program's own setting). A result: the value is taken, not stored, and
//   that is the write's answer (ERROR_REGISTRY_IO_FAILED when the program's setting could not
//   be changed).
// Files are only ever replaced atomically, never through a symbolic link out of the user's
// folders. Everything runs on the one thread of the registry.
class KeyProvider {
  public:
    struct Key {
        Registry::Handle root = Registry::HKEY_CURRENT_USER;
        QString path;
    };

    virtual ~KeyProvider() = default;

    virtual Key key() const = 0;
    virtual std::optional<QList<ProvidedValue>> values() = 0;
    // Whether values() would give a list: the key exists. A provider whose lists can be large
    // answers without reading their entries.
    virtual bool isListed() { return values().has_value(); }
    virtual Registry::Result clear() = 0;
    virtual Registry::Result remove(const QString& name) = 0;
    virtual std::optional<Registry::Result> write(const QString& name, quint32 type,
                                                  const QByteArray& data) {
        Q_UNUSED(name);
        Q_UNUSED(type);
        Q_UNUSED(data);
        return std::nullopt;
    }
};
