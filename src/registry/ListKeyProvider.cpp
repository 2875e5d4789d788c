#include "registry/ListKeyProvider.h"

#include <QSet>

#include "registry/SqliteRegistryStore.h"

Q_LOGGING_CATEGORY(lcDesktopLists, "dorvane.desktoplists", QtWarningMsg)

using namespace Registry;

namespace {

bool sameName(const QString& a, const QString& b) {
    return SqliteRegistryStore::foldName(a) == SqliteRegistryStore::foldName(b);
}

}  // namespace

ListKeyProvider::ListKeyProvider(Key key, std::vector<std::unique_ptr<ListSource>> sources)
    : m_key(std::move(key)), m_sources(std::move(sources)) {}

std::optional<QList<ProvidedValue>> ListKeyProvider::values() {
    bool any = false;
    QList<ProvidedValue> all;
    // The browsers' typed addresses alone can be tens of thousands of names.
    QSet<QString> known;
    for (const std::unique_ptr<ListSource>& source : m_sources) {
        QList<ProvidedValue> entries;
        QString error;
        const ListSource::State state = source->read(&entries, &error);
        if (state == ListSource::State::Missing)
            continue;
        any = true;
        if (state == ListSource::State::Damaged)
            qCWarning(lcDesktopLists) << "left alone:" << error;
        for (ProvidedValue& entry : entries) {
            QString folded = SqliteRegistryStore::foldName(entry.name);
            if (known.contains(folded))
                continue;
            known.insert(std::move(folded));
            all << std::move(entry);
        }
    }
    if (!any)
        return std::nullopt;
    return all;
}

bool ListKeyProvider::isListed() {
    return std::any_of(
        m_sources.begin(), m_sources.end(),
        [](const std::unique_ptr<ListSource>& source) { return source->isPresent(); });
}

Result ListKeyProvider::removeWhere(const ListSource::Pick& pick) {
    Result result = ERROR_SUCCESS;
    for (const std::unique_ptr<ListSource>& source : m_sources) {
        QString error;
        if (!source->removeWhere(pick, &error)) {
            qCWarning(lcDesktopLists) << "could not clean:" << error;
            result = ERROR_REGISTRY_IO_FAILED;
        }
    }
    return result;
}

Result ListKeyProvider::clear() {
    return removeWhere([](const QString&) { return true; });
}

Result ListKeyProvider::remove(const QString& name) {
    const std::optional<QList<ProvidedValue>> listed = values();
    if (!listed || std::none_of(listed->cbegin(), listed->cend(),
                                [&](const ProvidedValue& v) { return sameName(v.name, name); }))
        return ERROR_FILE_NOT_FOUND;
    return removeWhere([&](const QString& entry) { return sameName(entry, name); });
}
