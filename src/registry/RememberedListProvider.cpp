#include "registry/RememberedListProvider.h"

#include "desktop/RememberedList.h"
#include "platform/PlatformLog.h"

namespace {

// The value names of entries: each entry itself, made unique without regard to case.
QStringList valueNames(const QStringList& entries) {
    QStringList names;
    for (const QString& entry : entries) {
        QString name = entry;
        for (int n = 2; names.contains(name, Qt::CaseInsensitive); ++n)
            name = QStringLiteral("%1 (%2)").arg(entry).arg(n);
        names << name;
    }
    return names;
}

}  // namespace

RememberedListProvider::RememberedListProvider(QString path, RememberedList& list)
    : m_path(std::move(path)), m_list(list) {}

KeyProvider::Key RememberedListProvider::key() const {
    return {Registry::HKEY_CURRENT_USER, m_path};
}

std::optional<QList<ProvidedValue>> RememberedListProvider::values() {
    QString error;
    const std::optional<QStringList> entries = m_list.entries(&error);
    if (!error.isEmpty())
        qCWarning(dorvanePlatformLog).noquote() << m_path << error;
    if (!entries)
        return std::nullopt;
    QList<ProvidedValue> values;
    const QStringList names = valueNames(*entries);
    for (qsizetype i = 0; i < entries->size(); ++i)
        values << ProvidedValue{names[i], Registry::REG_SZ, Registry::textData(entries->at(i))};
    return values;
}

Registry::Result RememberedListProvider::clear() {
    QString error;
    if (m_list.clear(&error))
        return Registry::ERROR_SUCCESS;
    qCWarning(dorvanePlatformLog).noquote() << m_path << error;
    return Registry::ERROR_REGISTRY_IO_FAILED;
}

Registry::Result RememberedListProvider::remove(const QString& name) {
    const QStringList entries = m_list.entries().value_or(QStringList());
    const QStringList names = valueNames(entries);
    qsizetype index = 0;
    while (index < names.size() && names[index].compare(name, Qt::CaseInsensitive) != 0)
        ++index;
    if (index == names.size())
        return Registry::ERROR_FILE_NOT_FOUND;
    QString error;
    if (m_list.remove(entries[index], &error))
        return Registry::ERROR_SUCCESS;
    qCWarning(dorvanePlatformLog).noquote() << m_path << error;
    return Registry::ERROR_REGISTRY_IO_FAILED;
}
