#include "browser/FirefoxFormHistory.h"

#include "browser/FirefoxDatabaseChange.h"

FirefoxFormHistory::FirefoxFormHistory(QString profileFolder)
    : m_folder(std::move(profileFolder)) {}

StoreOutcome FirefoxFormHistory::removeEntries() const {
    FirefoxDatabaseChange change(m_folder + "/formhistory.sqlite");
    const StoreOutcome begun = change.begin();
    if (begun != StoreOutcome::Changed)
        return begun;
    const DatabaseSchema& schema = change.schema();
    // The sources (where an entry came from) are known from version 5 of the file on; an older
    // file has none.
    const bool withSources = schema.hasTable("moz_sources");
    if (!schema.has("moz_formhistory", {"id", "fieldname", "value"}) ||
        (withSources && (!schema.has("moz_sources", {"id"}) ||
                         !schema.has("moz_history_to_sources", {"history_id", "source_id"}))))
        return StoreOutcome::UnknownSchema;
    // moz_deleted_formhistory keeps only the sync identifiers of removed entries, no text.
    const bool done = change.run("DELETE FROM moz_formhistory") &&
                      (!withSources || (change.run("DELETE FROM moz_history_to_sources") &&
                                        change.run("DELETE FROM moz_sources")));
    return done ? change.commit() : change.failure();
}
