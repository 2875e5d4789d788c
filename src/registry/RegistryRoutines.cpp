#include "registry/RegistryRoutines.h"

#include <QSysInfo>

#include "registry/RegistryValueFormat.h"

using namespace Registry;

RegistryRoutines::RegistryRoutines(RegistryStore& store, QProcessEnvironment environment)
    : m_store(store), m_environment(std::move(environment)) {}

bool RegistryRoutines::KeyExists() const {
    Handle key = 0;
    if (m_store.openKey(m_hkey, keyPath(m_subkey), KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    m_store.closeKey(key);
    return true;
}

QString RegistryRoutines::CreateKey() {
    return CreateKey(m_subkey);
}

QString RegistryRoutines::CreateKey(const QString& KeyName) {
    Handle key = 0;
    if (m_store.createKey(m_hkey, keyPath(KeyName), KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return QString();
    m_store.closeKey(key);
    return QStringLiteral("0");
}

void RegistryRoutines::DeleteKey(const QString& KeyName) {
    m_store.deleteKey(m_hkey, keyPath(KeyName));
}

int RegistryRoutines::DeleteValue(const QString& valuename) {
    Handle key = 0;
    Result result = m_store.openKey(m_hkey, keyPath(m_subkey), KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS)
        return result;
    result = m_store.deleteValue(key, valuename);
    m_store.closeKey(key);
    return result;
}

QStringList RegistryRoutines::EnumRegistryKeys(Handle HKEY, const QString& KeyName) const {
    QStringList names;
    Handle key = HKEY;
    if (!KeyName.isEmpty() && m_store.openKey(HKEY, KeyName, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    QString name;
    for (quint32 index = 0; m_store.enumKey(key, index, &name) == ERROR_SUCCESS; ++index)
        names.append(TrimNull(name));
    if (key != HKEY)
        m_store.closeKey(key);
    return names;
}

QList<RegistryRoutines::ValueItem> RegistryRoutines::EnumRegistryValues(
    Handle HKEY, const QString& KeyName) const {
    QList<ValueItem> items;
    Handle key = HKEY;
    if (!KeyName.isEmpty() && m_store.openKey(HKEY, KeyName, KEY_READ, &key) != ERROR_SUCCESS)
        return items;
    for (quint32 index = 0;; ++index) {
        QString name;
        RegistryValue value;
        Result result = m_store.enumValue(key, index, ListRoom, &name, &value);
        if (result == ERROR_MORE_DATA)
            result = m_store.enumValue(key, index, value.size, &name, &value);
        if (result != ERROR_SUCCESS)
            break;
        items.append({name, RegistryValueFormat::forListing(value, m_environment)});
    }
    if (key != HKEY)
        m_store.closeKey(key);
    return items;
}

Result RegistryRoutines::queryWhole(Handle key, const QString& name, RegistryValue* value) const {
    const Result result = m_store.queryValue(key, name, ReadRoom, value);
    return result == ERROR_MORE_DATA ? m_store.queryValue(key, name, value->size, value) : result;
}

QVariant RegistryRoutines::readOpenKey(Handle key, const QString& name,
                                       const QVariant& result) const {
    RegistryValue value;
    // A missing value, or one the store cannot give, leaves the result as it was.
    if (queryWhole(key, name, &value) != ERROR_SUCCESS)
        return result;
    return RegistryValueFormat::forReading(value, result, m_environment);
}

bool RegistryRoutines::writeOpenKey(Handle key, const QString& name, const QVariant& Value,
                                    int DType) const {
    const std::optional<QByteArray> data = RegistryValueFormat::toData(Value, quint32(DType));
    return data && m_store.setValue(key, name, quint32(DType), *data) == ERROR_SUCCESS;
}

QVariant RegistryRoutines::GetRegistryValue(const QString& valuename,
                                            const QVariant& DefaultValue) const {
    Handle key = 0;
    if (m_store.openKey(m_hkey, keyPath(m_subkey), KEY_READ, &key) != ERROR_SUCCESS)
        return QString(ErrorText);
    const QVariant result = readOpenKey(key, valuename, DefaultValue);
    m_store.closeKey(key);
    return result;
}

bool RegistryRoutines::SetRegistryValue(const QString& valuename, const QVariant& Value,
                                        int DType) {
    Handle key = 0;
    if (m_store.openKey(m_hkey, keyPath(m_subkey), KEY_WRITE, &key) != ERROR_SUCCESS)
        return false;
    const bool written = writeOpenKey(key, valuename, Value, DType);
    m_store.closeKey(key);
    return written;
}

QVariant RegistryRoutines::ReadRemoteRegistryValue(const QString& sRemoteComputer, Handle HKEY,
                                                   const QString& valuename,
                                                   const std::optional<QString>& KeyPath) const {
    // There is no remote registry to connect to: only this machine's store can be reached.
    if (!isThisMachine(sRemoteComputer) || !isRoot(HKEY))
        return QString(ErrorText);
    Handle key = 0;
    if (m_store.openKey(HKEY, KeyPath.value_or(keyPath(m_subkey)), KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return QVariant();
    const QVariant result = readOpenKey(key, valuename, QVariant());
    m_store.closeKey(key);
    return result;
}

bool RegistryRoutines::WriteRemoteRegistryValue(const QString& sRemoteComputer, Handle HKEY,
                                                const QString& valuename, const QVariant& Value,
                                                int DType, const std::optional<QString>& KeyPath) {
    if (!isThisMachine(sRemoteComputer) || !isRoot(HKEY))
        return false;
    Handle key = 0;
    if (m_store.openKey(HKEY, KeyPath.value_or(keyPath(m_subkey)), KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return false;
    const bool written = writeOpenKey(key, valuename, Value, DType);
    m_store.closeKey(key);
    return written;
}

QString RegistryRoutines::TrimNull(QString& item) {
    const qsizetype nul = item.indexOf(QChar(0));
    if (nul >= 0)
        item.truncate(nul);
    return item;
}

bool RegistryRoutines::isThisMachine(const QString& machine) {
    const QString name = machine.startsWith(QLatin1String("\\\\")) ? machine.mid(2) : machine;
    return name.isEmpty() || name == QLatin1String(".") ||
           name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}
