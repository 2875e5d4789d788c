#include "shell/ShellRegistryRoutines.h"

#include "platform/Dialogs.h"

using namespace Registry;

namespace {

// The rights the two reporting routines ask for: query, set, create subkeys, enumerate, notify,
// create link.
constexpr quint32 kKeyRights = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                               KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK;

}  // namespace

ShellRegistryRoutines::ShellRegistryRoutines(RegistryStore& store, Dialogs& dialogs)
    : m_store(store), m_dialogs(dialogs) {}

QString ShellRegistryRoutines::StripKeySlashes(const QString& sKeyPath) {
    QString path = sKeyPath;
    if (path.startsWith('\\'))
        path.remove(0, 1);
    if (path.endsWith('\\'))
        path.chop(1);
    return path;
}

QString ShellRegistryRoutines::valueName(const QString& sValueName) {
    return sValueName == QLatin1String("*") ? QString() : sValueName;
}

QString ShellRegistryRoutines::QueryStringValue(Handle hKey, const QString& sKeyPath,
                                                const QString& sValueName,
                                                const QString& sDefault) const {
    const QString path = StripKeySlashes(sKeyPath);
    Handle key = 0;
    Result opened = m_store.openKey(hKey, path, KEY_ALL_ACCESS, &key);
    if (opened == ERROR_ACCESS_DENIED)
        opened = m_store.openKey(hKey, path, KEY_READ, &key);
    if (opened != ERROR_SUCCESS)
        return sDefault;
    const QString name = valueName(sValueName);
    RegistryValue value;
    Result queried = m_store.queryValue(key, name, 0, &value);
    if ((queried == ERROR_SUCCESS || queried == ERROR_MORE_DATA) && value.size > 0)
        queried = m_store.queryValue(key, name, value.size, &value);
    m_store.closeKey(key);
    if (queried != ERROR_SUCCESS || value.size == 0)
        return sDefault;
    QByteArray data = value.data;
    if (data.endsWith('\0'))
        data.chop(1);
    return QString::fromUtf8(data);
}

bool ShellRegistryRoutines::SetStringValue(Handle hKey, const QString& sKeyPath,
                                           const QString& sValueName, const QString& sValue) {
    Handle key = 0;
    if (m_store.createKey(hKey, StripKeySlashes(sKeyPath), KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    const Result written = m_store.setValue(key, valueName(sValueName), REG_SZ, textData(sValue));
    m_store.closeKey(key);
    return written == ERROR_SUCCESS;
}

bool ShellRegistryRoutines::DeleteKeyOrValue(Handle hKey, const QString& sKeyPath,
                                             const QString& sValueName) {
    if (sValueName.isEmpty())
        return m_store.deleteKey(hKey, sKeyPath) == ERROR_SUCCESS;
    Handle key = 0;
    if (m_store.openKey(hKey, StripKeySlashes(sKeyPath), KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    const Result deleted = m_store.deleteValue(key, valueName(sValueName));
    m_store.closeKey(key);
    return deleted == ERROR_SUCCESS;
}

bool ShellRegistryRoutines::CreateRegKey(Handle hKey, const QString& sKeyPath) {
    Handle key = 0;
    if (m_store.createKey(hKey, sKeyPath, kKeyRights, &key) != ERROR_SUCCESS) {
        report(CreateKeyFailed);
        return false;
    }
    m_store.closeKey(key);
    return true;
}

bool ShellRegistryRoutines::SetKeyDefaultValue(Handle hKey, const QString& sKeyPath,
                                               const QString& sValue) {
    Handle key = 0;
    if (m_store.openKey(hKey, sKeyPath, kKeyRights, &key) != ERROR_SUCCESS) {
        report(OpenKeyFailed);
        return false;
    }
    const Result written = m_store.setValue(key, QString(), REG_SZ, textData(sValue));
    m_store.closeKey(key);
    if (written != ERROR_SUCCESS) {
        report(SetDefaultFailed);
        return false;
    }
    return true;
}

void ShellRegistryRoutines::report(const QString& text) {
    m_dialogs.information(text, MessageTitle, DialogIcon::Critical);
}
