#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "browser/StoreOutcome.h"

class SqliteDatabase;
class SqliteTransaction;

// One (host, path) of a cookie database; the host as stored, with its leading dot for a domain
// cookie. The texts are for showing (bytes that are not UTF-8 read as U+FFFD); the stored bytes
// are what a removal matches, so that every listed site can be removed whatever it holds.
struct CookieSite {
    QString host;
    QString path;
    QByteArray storedHost;
    QByteArray storedPath;

    bool operator==(const CookieSite&) const = default;
};

// A browser's cookie database: Chromium's "Cookies" (table cookies, host in host_key) or
// Firefox's "cookies.sqlite" (table moz_cookies, host in host). Nothing but those rows is read or
// changed.
class CookieDatabase {
  public:
    enum class Format { Chromium, Firefox };

    CookieDatabase(QString path, Format format);

    struct Sites {
        StoreOutcome outcome = StoreOutcome::Changed;  // whether a removal may change the file
        QList<CookieSite> sites;
    };
    // The distinct (host, path) pairs. While the browser runs the file is read as it stands,
    // without a lock. Otherwise a store a removal would leave alone (StoreReading::open(), or a
    // layout not known) gives none and says why.
    Sites sites(bool browserRunning) const;
    // Deletes, in one transaction, every cookie whose host and path are stored as the site's
    // bytes; true when at least one row went.
    bool removeSite(const CookieSite& site) const;

  private:
    QString m_path;
    Format m_format;
};

// Removals from one cookie database made in a single transaction: the file is opened at the first
// removal and the rows go together at commit (one write to the disk instead of one per site).
// Nothing is written when the removal is dropped without a commit.
class CookieRemoval {
  public:
    CookieRemoval(QString path, CookieDatabase::Format format);
    ~CookieRemoval();
    CookieRemoval(const CookieRemoval&) = delete;
    CookieRemoval& operator=(const CookieRemoval&) = delete;

    // Deletes every cookie whose host and path are stored as the site's bytes; true when at least
    // one row matched. After a failure to open the file or to begin, every call gives false.
    bool removeSite(const CookieSite& site);
    // Writes the removals; true when there were none or they reached the file.
    bool commit();

  private:
    bool begin();

    QString m_path;
    CookieDatabase::Format m_format;
    // In this order, so that an uncommitted transaction rolls back before its connection closes.
    std::unique_ptr<SqliteDatabase> m_database;
    std::unique_ptr<SqliteTransaction> m_transaction;
    bool m_failed = false;
};
