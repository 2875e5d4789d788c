#include "registry/ShellVerbRegistryStore.h"

#include <QLoggingCategory>
#include <optional>

#include "desktop/FileManagerActions.h"
#include "desktop/ShellCommandLine.h"

Q_LOGGING_CATEGORY(lcShellVerbs, "dorvane.shellverbs", QtWarningMsg)

using namespace Registry;

namespace {

bool same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The verb a command key stands for; nothing for any other key.
std::optional<ShellVerb> verbOf(Handle root, const QStringList& parts) {
    if (root != HKEY_CLASSES_ROOT || parts.size() != 4 || !same(parts[1], "shell") ||
        !same(parts[3], "command") || parts[2].isEmpty())
        return std::nullopt;
    ShellVerb verb;
    verb.name = parts[2];
    if (parts[0] == QLatin1String("*"))
        verb.target = ShellVerb::Target::Files;
    else if (same(parts[0], "Directory"))
        verb.target = ShellVerb::Target::Folders;
    else
        return std::nullopt;
    return verb;
}

QString textOf(const QByteArray& data) {
    const qsizetype end = data.indexOf('\0');
    return QString::fromUtf8(end < 0 ? data : data.left(end));
}

}  // namespace

ShellVerbRegistryStore::ShellVerbRegistryStore(RegistryStore& store,
                                               FileManagerActions& fileManagers)
    : m_store(store), m_fileManagers(fileManagers) {}

void ShellVerbRegistryStore::remember(Handle parent, const QString& path, Handle key) {
    KeyPath keyPath;
    if (isRoot(parent)) {
        keyPath.root = parent;
    } else if (m_paths.contains(parent)) {
        keyPath = m_paths.value(parent);
    } else {
        return;
    }
    keyPath.parts += path.split('\\', Qt::SkipEmptyParts);
    m_paths.insert(key, keyPath);
}

Result ShellVerbRegistryStore::openKey(Handle parent, const QString& path, quint32 access,
                                       Handle* key) {
    const Result result = m_store.openKey(parent, path, access, key);
    if (result == ERROR_SUCCESS)
        remember(parent, path, *key);
    return result;
}

Result ShellVerbRegistryStore::createKey(Handle parent, const QString& path, quint32 access,
                                         Handle* key, bool* created) {
    const Result result = m_store.createKey(parent, path, access, key, created);
    if (result == ERROR_SUCCESS)
        remember(parent, path, *key);
    return result;
}

Result ShellVerbRegistryStore::closeKey(Handle key) {
    m_paths.remove(key);
    return m_store.closeKey(key);
}

Result ShellVerbRegistryStore::queryValue(Handle key, const QString& name, quint32 room,
                                          RegistryValue* value) {
    return m_store.queryValue(key, name, room, value);
}

Result ShellVerbRegistryStore::setValue(Handle key, const QString& name, quint32 type,
                                        const QByteArray& data) {
    const Result result = m_store.setValue(key, name, type, data);
    if (result != ERROR_SUCCESS || !name.isEmpty() || (type != REG_SZ && type != REG_EXPAND_SZ) ||
        !m_paths.contains(key))
        return result;
    const KeyPath& path = m_paths[key];
    std::optional<ShellVerb> verb = verbOf(path.root, path.parts);
    if (!verb)
        return result;
    verb->command = ShellCommandLine::parse(textOf(data));
    if (m_fileManagers.publish(*verb))
        return ERROR_SUCCESS;
    qCDebug(lcShellVerbs) << "could not publish" << verb->name << "in every file manager";
    return ERROR_ACCESS_DENIED;
}

Result ShellVerbRegistryStore::deleteKey(Handle parent, const QString& path) {
    return m_store.deleteKey(parent, path);
}

Result ShellVerbRegistryStore::deleteValue(Handle key, const QString& name) {
    return m_store.deleteValue(key, name);
}

Result ShellVerbRegistryStore::enumKey(Handle key, quint32 index, QString* name) {
    return m_store.enumKey(key, index, name);
}

Result ShellVerbRegistryStore::enumValue(Handle key, quint32 index, quint32 room, QString* name,
                                         RegistryValue* value) {
    return m_store.enumValue(key, index, room, name, value);
}
