#include "registry/RememberedListSource.h"

RememberedListSource::RememberedListSource(std::unique_ptr<RememberedList> list)
    : m_list(std::move(list)) {}

ListSource::State RememberedListSource::read(QList<ProvidedValue>* entries, QString* error) {
    QString readError;
    const std::optional<QStringList> list = m_list->entries(&readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return State::Damaged;
    }
    if (!list)
        return State::Missing;
    for (const QString& entry : *list)
        *entries << ProvidedValue{entry, Registry::REG_SZ, Registry::textData(entry)};
    return State::Read;
}

bool RememberedListSource::removeWhere(const Pick& pick, QString* error) {
    QString readError;
    const QStringList list = m_list->entries(&readError).value_or(QStringList());
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    QStringList picked;
    for (const QString& entry : list)
        if (pick(entry))
            picked << entry;
    // Emptied at once when every entry goes: one change for the program to see.
    if (picked.size() == list.size())
        return m_list->clear(error);
    for (const QString& entry : picked)
        if (!m_list->remove(entry, error))
            return false;
    return true;
}
