#include "browser/ChromiumFormData.h"

#include "browser/DatabaseSchema.h"
#include "browser/StoreDatabase.h"

namespace {

// The entry tables of the builds this program knows, newest first.
const char* const kEntryTables[] = {"autocomplete", "autofill"};

}  // namespace

ChromiumFormData::ChromiumFormData(QString profileFolder)
    : m_profileFolder(std::move(profileFolder)) {}

StoreOutcome ChromiumFormData::removeEntries() const {
    StoreDatabase webData;
    const StoreOutcome begun = webData.begin(m_profileFolder + QStringLiteral("/Web Data"));
    if (begun != StoreOutcome::Changed)
        return begun;
    QStringList present;
    for (const char* table : kEntryTables) {
        if (!DatabaseSchema::of(webData.database()).hasTable(table))
            continue;
        if (!DatabaseSchema::of(webData.database()).has(table, {"name", "value"}))
            return StoreOutcome::UnknownSchema;
        present.append(QLatin1String(table));
    }
    if (present.isEmpty())
        return StoreOutcome::UnknownSchema;
    for (const QString& table : present)
        if (!webData.execute(QStringLiteral("DELETE FROM main.%1").arg(table).toUtf8().constData()))
            return webData.failure();
    return webData.commit();
}
