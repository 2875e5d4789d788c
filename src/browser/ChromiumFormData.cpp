#include "browser/ChromiumFormData.h"

#include <optional>

#include "browser/DatabaseSchema.h"
#include "browser/StoreDatabase.h"
#include "browser/StoreReading.h"

namespace {

// The entry tables of the builds this program knows, newest first.
const char* const kEntryTables[] = {"autocomplete", "autofill"};

// The entry tables of this file; nullopt when one of them is not as this program knows it, or
// there is none.
std::optional<QStringList> entryTables(const DatabaseSchema& schema) {
    QStringList present;
    for (const char* table : kEntryTables) {
        if (!schema.hasTable(table))
            continue;
        if (!schema.has(table, {"name", "value"}))
            return std::nullopt;
        present.append(QLatin1String(table));
    }
    if (present.isEmpty())
        return std::nullopt;
    return present;
}

}  // namespace

ChromiumFormData::ChromiumFormData(QString profileFolder)
    : m_profileFolder(std::move(profileFolder)) {}

QString ChromiumFormData::path() const {
    return m_profileFolder + QStringLiteral("/Web Data");
}

StoreOutcome ChromiumFormData::removeEntries() const {
    StoreDatabase webData;
    const StoreOutcome begun = webData.begin(path());
    if (begun != StoreOutcome::Changed)
        return begun;
    const std::optional<QStringList> tables = entryTables(DatabaseSchema::of(webData.database()));
    if (!tables)
        return StoreOutcome::UnknownSchema;
    for (const QString& table : *tables)
        if (!webData.execute(QStringLiteral("DELETE FROM main.%1").arg(table).toUtf8().constData()))
            return webData.failure();
    return webData.commit();
}

TraceListing ChromiumFormData::listEntries() const {
    StoreReading webData;
    TraceListing listing{webData.open(path()), {}, {}};
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    const std::optional<QStringList> tables = entryTables(webData.schema());
    if (!tables)
        return {StoreOutcome::UnknownSchema, {}, {}};
    for (const QString& table : *tables) {
        SqliteStatement entries(
            webData.database().handle(),
            QStringLiteral("SELECT name, value FROM main.%1 ORDER BY 1, 2").arg(table).toUtf8());
        while (entries.next())
            listing.entries.append(formEntry(entries.text(0), entries.text(1)));
        if (entries.failed())
            return {StoreOutcome::Failed, {}, {}};
    }
    return listing;
}
