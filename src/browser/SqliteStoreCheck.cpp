#include "browser/SqliteStoreCheck.h"

#include <QFileInfo>

#include "platform/PlatformLog.h"
#include "platform/SqliteDatabase.h"

namespace {

enum class Versioned { MetaTable, UserVersion };

struct KnownStore {
    const char* fileName;
    Versioned by;
    int newest;
};

// As Chromium 156 and Firefox ESR 153 write them.
constexpr KnownStore kKnownStores[] = {
    {"History", Versioned::MetaTable, 70},
    {"Web Data", Versioned::MetaTable, 158},
    {"Cookies", Versioned::MetaTable, 24},
    {"places.sqlite", Versioned::UserVersion, 86},
    {"cookies.sqlite", Versioned::UserVersion, 17},
    {"formhistory.sqlite", Versioned::UserVersion, 5},
};

const KnownStore* knownStore(const QString& fileName) {
    for (const KnownStore& store : kKnownStores)
        if (fileName == QLatin1String(store.fileName))
            return &store;
    return nullptr;
}

// The version the store says it has; -1 when it says none.
qint64 versionOf(SqliteDatabase& database, Versioned by, bool& failed) {
    if (by == Versioned::UserVersion) {
        SqliteStatement version(database.handle(), "PRAGMA main.user_version");
        const qint64 value = version.next() ? version.integer(0) : -1;
        failed = version.failed();
        return value;
    }
    SqliteStatement meta(database.handle(),
                         "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'meta'");
    const bool hasMeta = meta.next();
    failed = meta.failed();
    if (!hasMeta || failed)
        return -1;
    SqliteStatement version(database.handle(),
                            "SELECT CAST(value AS INTEGER) FROM main.meta WHERE key = 'version'");
    const qint64 value = version.next() ? version.integer(0) : -1;
    failed = version.failed();
    return value;
}

}  // namespace

int SqliteStoreCheck::newestKnownVersion(const QString& fileName) {
    const KnownStore* store = knownStore(fileName);
    return store ? store->newest : -1;
}

StoreOutcome SqliteStoreCheck::check(SqliteDatabase& database, const QString& path) {
    // The first problem is enough to leave the store alone.
    SqliteStatement integrity(database.handle(), "PRAGMA main.integrity_check(1)");
    const bool checked = integrity.next();
    if (integrity.failed() || !checked)
        return StoreOutcome::Failed;
    if (integrity.text(0) != QLatin1String("ok")) {
        qCDebug(dorvanePlatformLog) << "browser store damaged:" << path << integrity.text(0);
        return StoreOutcome::Damaged;
    }
    const KnownStore* store = knownStore(QFileInfo(path).fileName());
    if (!store)
        return StoreOutcome::Changed;
    bool failed = false;
    const qint64 version = versionOf(database, store->by, failed);
    if (failed)
        return StoreOutcome::Failed;
    return version > store->newest ? StoreOutcome::NewerVersion : StoreOutcome::Changed;
}
