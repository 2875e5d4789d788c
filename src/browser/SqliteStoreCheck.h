#pragma once

#include <QString>

#include "browser/StoreOutcome.h"

class SqliteDatabase;

// Whether a browser's SQLite store, open in a read transaction, may be cleaned: it passes
// SQLite's integrity check, and its version is one this program knows. The newest known versions
// are those that the browsers it was tried with write (Chromium 156, Firefox ESR 153); an older
// one is checked by its layout, a newer one may mean anything and is left alone.
class SqliteStoreCheck {
  public:
    // Changed when it may; Damaged, NewerVersion, or Failed when the check could not be run.
    static StoreOutcome check(SqliteDatabase& database, const QString& path);

    // The newest version this program knows of the store with this file name ("History",
    // "places.sqlite"): Chromium's from its meta table, Firefox's from the user_version; -1 for
    // a store whose version is not checked.
    static int newestKnownVersion(const QString& fileName);
};
