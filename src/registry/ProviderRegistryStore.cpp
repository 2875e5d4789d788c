#include "registry/ProviderRegistryStore.h"

#include <algorithm>

#include "registry/SqliteRegistryStore.h"

using namespace Registry;

namespace {

constexpr Handle kFirstHandle = 0x100;

bool sameName(const QString& a, const QString& b) {
    return SqliteRegistryStore::foldName(a) == SqliteRegistryStore::foldName(b);
}

// Whether path starts with the parts of prefix, without regard to case.
bool startsWith(const QStringList& path, const QStringList& prefix) {
    if (prefix.size() > path.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (!sameName(path[i], prefix[i]))
            return false;
    }
    return true;
}

qsizetype indexOfName(const QList<ProvidedValue>& values, const QString& name) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (sameName(values[i].name, name))
            return i;
    }
    return -1;
}

Result fillValue(const ProvidedValue& provided, quint32 room, RegistryValue* value) {
    value->type = provided.type;
    value->size = quint32(provided.data.size());
    if (value->size > room) {
        value->data.clear();
        return ERROR_MORE_DATA;
    }
    value->data = provided.data;
    return ERROR_SUCCESS;
}

}  // namespace

ProviderRegistryStore::ProviderRegistryStore(RegistryStore& store,
                                             std::vector<KeyProvider*> providers)
    : m_store(store), m_nextHandle(kFirstHandle) {
    for (KeyProvider* provider : providers) {
        const KeyProvider::Key key = provider->key();
        QStringList parts;
        splitPath(key.path, &parts);
        m_mounts.push_back({provider, key.root, parts});
    }
}

ProviderRegistryStore::~ProviderRegistryStore() {
    for (const OpenKey& open : std::as_const(m_open)) {
        if (open.stored != 0)
            m_store.closeKey(open.stored);
    }
}

KeyProvider* ProviderRegistryStore::providerAt(Handle root, const QStringList& parts) const {
    for (const Mount& mount : m_mounts) {
        if (mount.root == root && mount.parts.size() == parts.size() &&
            startsWith(mount.parts, parts))
            return mount.provider;
    }
    return nullptr;
}

QStringList ProviderRegistryStore::providedChildren(Handle root, const QStringList& parts) const {
    QStringList children;
    for (const Mount& mount : m_mounts) {
        if (mount.root != root || mount.parts.size() <= parts.size() ||
            !startsWith(mount.parts, parts))
            continue;
        const QString& child = mount.parts[parts.size()];
        const bool known = std::any_of(children.cbegin(), children.cend(),
                                       [&](const QString& name) { return sameName(name, child); });
        if (!known && mount.provider->isListed())
            children << child;
    }
    return children;
}

bool ProviderRegistryStore::existsVirtually(Handle root, const QStringList& parts) const {
    for (const Mount& mount : m_mounts) {
        if (mount.root == root && startsWith(mount.parts, parts) && mount.provider->isListed())
            return true;
    }
    return false;
}

Handle ProviderRegistryStore::newHandle(OpenKey open) {
    while (m_open.contains(m_nextHandle) || m_nextHandle < kFirstHandle ||
           m_nextHandle >= HKEY_CLASSES_ROOT)
        m_nextHandle = (m_nextHandle < kFirstHandle || m_nextHandle >= HKEY_CLASSES_ROOT)
                           ? kFirstHandle
                           : m_nextHandle + 4;
    const Handle handle = m_nextHandle;
    m_nextHandle += 4;
    m_open.insert(handle, std::move(open));
    return handle;
}

Result ProviderRegistryStore::resolve(Handle key, const OpenKey** open) const {
    const auto found = m_open.constFind(key);
    if (found == m_open.constEnd())
        return ERROR_INVALID_HANDLE;
    // A key the store does not hold lives only as long as a provider below it has a list.
    if (found->stored == 0 && !existsVirtually(found->root, found->parts))
        return ERROR_KEY_DELETED;
    *open = &*found;
    return ERROR_SUCCESS;
}

Result ProviderRegistryStore::target(Handle parent, const QString& path, Target* target) const {
    QStringList parts;
    if (const Result result = splitPath(path, &parts); result != ERROR_SUCCESS)
        return result;
    if (isRoot(parent)) {
        *target = {parent, parts, parent, path};
        return ERROR_SUCCESS;
    }
    const OpenKey* open = nullptr;
    if (const Result result = resolve(parent, &open); result != ERROR_SUCCESS)
        return result;
    target->root = open->root;
    target->parts = open->parts + parts;
    if (open->stored != 0) {
        target->base = open->stored;
        target->relative = path;
    } else {
        target->base = open->root;
        target->relative = target->parts.join(QLatin1Char('\\'));
    }
    return ERROR_SUCCESS;
}

Result ProviderRegistryStore::storedKeyFor(OpenKey& open) {
    if (open.stored != 0)
        return ERROR_SUCCESS;
    return m_store.createKey(open.root, open.parts.join(QLatin1Char('\\')), KEY_ALL_ACCESS,
                             &open.stored);
}

Result ProviderRegistryStore::allValues(const OpenKey& open, QList<ProvidedValue>* values) {
    values->clear();
    if (KeyProvider* provider = providerAt(open.root, open.parts)) {
        if (std::optional<QList<ProvidedValue>> provided = provider->values())
            *values = std::move(*provided);
    }
    if (open.stored == 0)
        return ERROR_SUCCESS;
    for (quint32 index = 0;; ++index) {
        QString name;
        RegistryValue value;
        const Result result = m_store.enumValue(open.stored, index, AnyRoom, &name, &value);
        if (result == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (result != ERROR_SUCCESS)
            return result;
        if (indexOfName(*values, name) < 0)
            values->append({name, value.type, value.data});
    }
}

Result ProviderRegistryStore::openKey(Handle parent, const QString& path, quint32 access,
                                      Handle* key) {
    Target at;
    if (const Result result = target(parent, path, &at); result != ERROR_SUCCESS)
        return result;
    Handle stored = 0;
    const Result result = m_store.openKey(at.base, at.relative, access, &stored);
    if (result == ERROR_SUCCESS) {
        *key = newHandle({at.root, at.parts, stored, access, {}});
        return ERROR_SUCCESS;
    }
    if (result == ERROR_FILE_NOT_FOUND && !at.parts.isEmpty() &&
        existsVirtually(at.root, at.parts)) {
        *key = newHandle({at.root, at.parts, 0, access, {}});
        return ERROR_SUCCESS;
    }
    return result;
}

Result ProviderRegistryStore::createKey(Handle parent, const QString& path, quint32 access,
                                        Handle* key, bool* created) {
    Target at;
    if (const Result result = target(parent, path, &at); result != ERROR_SUCCESS)
        return result;
    Handle stored = 0;
    bool made = false;
    const Result result = m_store.createKey(at.base, at.relative, access, &stored, &made);
    if (result != ERROR_SUCCESS)
        return result;
    *key = newHandle({at.root, at.parts, stored, access, {}});
    if (created != nullptr)
        *created = made && !existsVirtually(at.root, at.parts);
    return ERROR_SUCCESS;
}

Result ProviderRegistryStore::closeKey(Handle key) {
    if (isRoot(key))
        return ERROR_SUCCESS;
    const auto found = m_open.constFind(key);
    if (found == m_open.constEnd())
        return ERROR_INVALID_HANDLE;
    if (found->stored != 0)
        m_store.closeKey(found->stored);
    m_open.erase(found);
    return ERROR_SUCCESS;
}

Result ProviderRegistryStore::queryValue(Handle key, const QString& name, quint32 room,
                                         RegistryValue* value) {
    if (isRoot(key))
        return m_store.queryValue(key, name, room, value);
    const OpenKey* open = nullptr;
    if (const Result result = resolve(key, &open); result != ERROR_SUCCESS)
        return result;
    if ((open->access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (KeyProvider* provider = providerAt(open->root, open->parts)) {
        const QList<ProvidedValue> provided = provider->values().value_or(QList<ProvidedValue>());
        if (const qsizetype at = indexOfName(provided, name); at >= 0)
            return fillValue(provided[at], room, value);
    }
    if (open->stored == 0)
        return ERROR_FILE_NOT_FOUND;
    return m_store.queryValue(open->stored, name, room, value);
}

Result ProviderRegistryStore::setValue(Handle key, const QString& name, quint32 type,
                                       const QByteArray& data) {
    if (isRoot(key))
        return m_store.setValue(key, name, type, data);
    if (name.size() > MaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    const OpenKey* found = nullptr;
    if (const Result result = resolve(key, &found); result != ERROR_SUCCESS)
        return result;
    OpenKey& open = m_open[key];
    if ((open.access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (KeyProvider* provider = providerAt(open.root, open.parts)) {
        if (const std::optional<Result> taken = provider->write(name, type, data))
            return *taken;
    }
    if (const Result result = storedKeyFor(open); result != ERROR_SUCCESS)
        return result;
    return m_store.setValue(open.stored, name, type, data);
}

Result ProviderRegistryStore::deleteKey(Handle parent, const QString& path) {
    Target at;
    if (const Result result = target(parent, path, &at); result != ERROR_SUCCESS)
        return result;
    if (at.parts.isEmpty())
        return m_store.deleteKey(at.base, at.relative);  // a root: the store refuses it
    if (!providedChildren(at.root, at.parts).isEmpty())
        return ERROR_ACCESS_DENIED;
    KeyProvider* provider = providerAt(at.root, at.parts);
    if (provider == nullptr)
        return m_store.deleteKey(at.base, at.relative);

    // The store's key is looked at first, so that nothing is cleared when it refuses.
    Handle stored = 0;
    const Result opened = m_store.openKey(at.base, at.relative, KEY_READ, &stored);
    if (opened != ERROR_SUCCESS && opened != ERROR_FILE_NOT_FOUND)
        return opened;
    if (opened == ERROR_SUCCESS) {
        QString subkey;
        const bool hasSubkeys = m_store.enumKey(stored, 0, &subkey) == ERROR_SUCCESS;
        m_store.closeKey(stored);
        if (hasSubkeys)
            return ERROR_ACCESS_DENIED;
    }
    const bool listed = provider->isListed();
    if (!listed && opened != ERROR_SUCCESS)
        return ERROR_FILE_NOT_FOUND;
    Result result = listed ? provider->clear() : ERROR_SUCCESS;
    if (opened == ERROR_SUCCESS) {
        const Result deleted = m_store.deleteKey(at.base, at.relative);
        if (result == ERROR_SUCCESS)
            result = deleted;
    }
    return result;
}

Result ProviderRegistryStore::deleteValue(Handle key, const QString& name) {
    if (isRoot(key))
        return m_store.deleteValue(key, name);
    const OpenKey* open = nullptr;
    if (const Result result = resolve(key, &open); result != ERROR_SUCCESS)
        return result;
    if ((open->access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    Result result = ERROR_FILE_NOT_FOUND;
    if (KeyProvider* provider = providerAt(open->root, open->parts)) {
        const QList<ProvidedValue> provided = provider->values().value_or(QList<ProvidedValue>());
        if (indexOfName(provided, name) >= 0)
            result = provider->remove(name);
    }
    if (open->stored != 0) {
        // A stored value of the same name was hidden behind the provider's: it goes too.
        const Result stored = m_store.deleteValue(open->stored, name);
        if (result == ERROR_FILE_NOT_FOUND)
            result = stored;
    }
    return result;
}

Result ProviderRegistryStore::enumKey(Handle key, quint32 index, QString* name) {
    if (isRoot(key) && providedChildren(key, {}).isEmpty())
        return m_store.enumKey(key, index, name);
    OpenKey rootKey{key, {}, key, KEY_ALL_ACCESS, {}};
    const OpenKey* open = &rootKey;
    if (!isRoot(key)) {
        if (const Result result = resolve(key, &open); result != ERROR_SUCCESS)
            return result;
    }
    if ((open->access & KEY_ENUMERATE_SUB_KEYS) == 0)
        return ERROR_ACCESS_DENIED;
    QStringList names;
    if (open->stored != 0) {
        QString stored;
        Result result = ERROR_SUCCESS;
        for (quint32 i = 0; (result = m_store.enumKey(open->stored, i, &stored)) == ERROR_SUCCESS;
             ++i)
            names << stored;
        if (result != ERROR_NO_MORE_ITEMS)
            return result;
    }
    for (const QString& child : providedChildren(open->root, open->parts)) {
        if (std::none_of(names.cbegin(), names.cend(),
                         [&](const QString& known) { return sameName(known, child); }))
            names << child;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return SqliteRegistryStore::foldName(a) < SqliteRegistryStore::foldName(b);
    });
    if (index >= quint32(names.size()))
        return ERROR_NO_MORE_ITEMS;
    *name = names[index];
    return ERROR_SUCCESS;
}

Result ProviderRegistryStore::enumValue(Handle key, quint32 index, quint32 room, QString* name,
                                        RegistryValue* value) {
    if (isRoot(key))
        return m_store.enumValue(key, index, room, name, value);
    const OpenKey* found = nullptr;
    if (const Result result = resolve(key, &found); result != ERROR_SUCCESS)
        return result;
    OpenKey& open = m_open[key];
    if ((open.access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (providerAt(open.root, open.parts) == nullptr) {
        if (open.stored == 0)
            return ERROR_NO_MORE_ITEMS;
        return m_store.enumValue(open.stored, index, room, name, value);
    }
    if (index == 0 || index > quint32(open.listed.size())) {
        if (const Result result = allValues(open, &open.listed); result != ERROR_SUCCESS)
            return result;
    }
    if (index >= quint32(open.listed.size()))
        return ERROR_NO_MORE_ITEMS;
    *name = open.listed[index].name;
    return fillValue(open.listed[index], room, value);
}
