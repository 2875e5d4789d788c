#pragma once

// What came of changing one store of one browser profile (a history database, the form entries,
// the preferences). Whatever the outcome but Changed, the store is as it was.
enum class StoreOutcome {
    Changed,         // done: the entries are gone or the setting is in place (also: nothing to do)
    Absent,          // the profile has no such store
    BrowserRunning,  // left alone: the browser has the profile open and would write it back
    UnknownSchema,   // left alone: its layout is not one this program knows
    Failed,          // it could not be read or written
};
