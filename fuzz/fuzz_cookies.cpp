// Cookie databases whose rows were set by hostile sites: any bytes as host and path, stored as
// text or as a blob. Every site the listing shows can be deleted, and deleting it leaves no row
// of it behind.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <QFile>

#include "FuzzFiles.h"
#include "browser/CookieDatabase.h"

namespace {

void bind(sqlite3_stmt* statement, int index, const std::string& bytes, bool asBlob) {
    if (asBlob)
        sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(statement, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

int rowCount(sqlite3* database, const char* table) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool chromium = input.ConsumeBool();
    const char* table = chromium ? "cookies" : "moz_cookies";
    const QString path = fuzzFolder() + QStringLiteral("/Cookies");
    QFile::remove(path);
    sqlite3* database = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &database) == SQLITE_OK, "open");
    sqlite3_exec(database,
                 chromium ? "CREATE TABLE cookies(host_key TEXT NOT NULL, name TEXT NOT NULL,"
                            " path TEXT NOT NULL)"
                          : "CREATE TABLE moz_cookies(id INTEGER PRIMARY KEY, name TEXT,"
                            " host TEXT NOT NULL, path TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database,
                       chromium ? "INSERT INTO cookies(host_key, name, path) VALUES(?1, 'n', ?2)"
                                : "INSERT INTO moz_cookies(host, name, path) VALUES(?1, 'n', ?2)",
                       -1, &insert, nullptr);
    for (int row = 0; row < 8 && input.remaining_bytes() > 0; ++row) {
        const std::string host = input.ConsumeRandomLengthString(40);
        const std::string cookiePath = input.ConsumeRandomLengthString(40);
        bind(insert, 1, host, input.ConsumeBool());
        bind(insert, 2, cookiePath, input.ConsumeBool());
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(database);

    const CookieDatabase cookies(
        path, chromium ? CookieDatabase::Format::Chromium : CookieDatabase::Format::Firefox);
    const QList<CookieSite> sites = cookies.sites(false).sites;
    for (const CookieSite& site : sites)
        cookies.removeSite(site);

    check(sqlite3_open(QFile::encodeName(path).constData(), &database) == SQLITE_OK, "reopen");
    check(rowCount(database, table) == 0, "every listed site deleted");
    sqlite3_close(database);
    return 0;
}
