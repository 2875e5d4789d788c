#pragma once

#include <QString>

// What came of changing one store of one browser profile (a history database, the form entries,
// the preferences). Whatever the outcome but Changed, the store is as it was.
enum class StoreOutcome {
    Changed,         // done: the entries are gone or the setting is in place (also: nothing to do)
    Absent,          // the profile has no such store
    BrowserRunning,  // left alone: the browser has the profile open and would write it back
    UnknownSchema,   // left alone: its layout is not one this program knows
    Failed,          // it could not be read or written
    // Left alone before anything was read into it or written:
    Link,          // it is a symbolic link, which is never followed
    NotUtf8,       // a text store whose bytes are not UTF-8
    NulBytes,      // a text store with NUL bytes in it
    Damaged,       // a database that fails SQLite's integrity check
    Locked,        // a database another program holds locked
    NewerVersion,  // a database whose version is newer than any this program knows
};

// Why a store with this outcome was left as it was, for the user; empty for Changed and Absent.
QString leftAloneReason(StoreOutcome outcome);
