#include "registry/BrowserKeyProviders.h"

#include "browser/LeftAloneStores.h"

using namespace Registry;

TypedAddressSource::TypedAddressSource(BrowserTraces traces, LeftAloneStores& leftAlone)
    : m_traces(std::move(traces)), m_leftAlone(leftAlone) {}

ListSource::State TypedAddressSource::read(QList<ProvidedValue>* entries, QString*) {
    const std::optional<QStringList> addresses = m_traces.typedAddresses();
    if (!addresses)
        return State::Missing;
    for (const QString& address : *addresses)
        *entries << ProvidedValue{address, REG_SZ, textData(address)};
    return State::Read;
}

bool TypedAddressSource::removeWhere(const Pick& pick, QString* error) {
    const QStringList addresses = m_traces.typedAddresses().value_or(QStringList());
    const bool all = std::all_of(addresses.cbegin(), addresses.cend(), pick);
    if (!all) {
        if (error)
            *error = QStringLiteral("a browser's typed addresses go only all together");
        return false;
    }
    if (m_traces.removeTyped(m_leftAlone).leftAlone == 0)
        return true;
    if (error)
        *error = QStringLiteral("a browser's typed addresses were left as they were");
    return false;
}

FormSuggestionsProvider::FormSuggestionsProvider(BrowserTraces traces, LeftAloneStores& leftAlone)
    : m_traces(std::move(traces)), m_leftAlone(leftAlone) {}

KeyProvider::Key FormSuggestionsProvider::key() const {
    return {HKEY_CURRENT_USER,
            QStringLiteral("Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel")};
}

std::optional<QList<ProvidedValue>> FormSuggestionsProvider::values() {
    if (!m_traces.hasProfiles())
        return std::nullopt;
    return QList<ProvidedValue>();
}

std::optional<Result> FormSuggestionsProvider::write(const QString& name, quint32 type,
                                                     const QByteArray& data) {
    const bool suggestionsOff =
        name.compare(QLatin1String("FormSuggest"), Qt::CaseInsensitive) == 0 && type == REG_DWORD &&
        data == dwordData(0);
    if (!suggestionsOff)
        return std::nullopt;
    return m_traces.removeFormData(m_leftAlone).leftAlone == 0 ? ERROR_SUCCESS
                                                               : ERROR_REGISTRY_IO_FAILED;
}
