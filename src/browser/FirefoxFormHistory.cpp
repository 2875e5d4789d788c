#include "browser/FirefoxFormHistory.h"

#include "browser/FirefoxDatabaseChange.h"
#include "browser/StoreReading.h"
#include "platform/SqliteDatabase.h"

namespace {

// The sources (where an entry came from) are known from version 5 of the file on; an older file
// has none.
bool hasSources(const DatabaseSchema& schema) {
    return schema.hasTable("moz_sources");
}

bool knowsSchema(const DatabaseSchema& schema) {
    return schema.has("moz_formhistory", {"id", "fieldname", "value"}) &&
           (!hasSources(schema) ||
            (schema.has("moz_sources", {"id"}) &&
             schema.has("moz_history_to_sources", {"history_id", "source_id"})));
}

}  // namespace

FirefoxFormHistory::FirefoxFormHistory(QString profileFolder)
    : m_folder(std::move(profileFolder)) {}

StoreOutcome FirefoxFormHistory::removeEntries() const {
    FirefoxDatabaseChange change(m_folder + "/formhistory.sqlite");
    const StoreOutcome begun = change.begin();
    if (begun != StoreOutcome::Changed)
        return begun;
    const DatabaseSchema& schema = change.schema();
    if (!knowsSchema(schema))
        return StoreOutcome::UnknownSchema;
    // moz_deleted_formhistory keeps only the sync identifiers of removed entries, no text.
    const bool done = change.run("DELETE FROM moz_formhistory") &&
                      (!hasSources(schema) || (change.run("DELETE FROM moz_history_to_sources") &&
                                               change.run("DELETE FROM moz_sources")));
    return done ? change.commit() : change.failure();
}

TraceListing FirefoxFormHistory::listEntries() const {
    const QString path = m_folder + "/formhistory.sqlite";
    StoreReading forms;
    TraceListing listing{FirefoxDatabaseChange::presenceOf(path), {}, {}};
    if (listing.outcome == StoreOutcome::Changed)
        listing.outcome = forms.open(path);
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    if (!knowsSchema(forms.schema()))
        return {StoreOutcome::UnknownSchema, {}, {}};
    SqliteStatement entries(forms.database().handle(),
                            "SELECT fieldname, value FROM moz_formhistory ORDER BY id");
    while (entries.next())
        listing.entries.append(formEntry(entries.text(0), entries.text(1)));
    if (entries.failed())
        return {StoreOutcome::Failed, {}, {}};
    return listing;
}
