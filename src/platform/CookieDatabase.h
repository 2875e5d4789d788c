#pragma once

#include <QList>
#include <QString>
#include <memory>

class SqliteDatabase;
class SqliteTransaction;

// One (host, path) of a cookie database; the host as stored, with its leading dot for a domain
// cookie.
struct CookieSite {
    QString host;
    QString path;

    bool operator==(const CookieSite&) const = default;
};

// A browser's cookie database: Chromium's "Cookies" (table cookies, host in host_key) or
// Firefox's "cookies.sqlite" (table moz_cookies, host in host). Nothing but those rows is read or
// changed.
class CookieDatabase {
  public:
    enum class Format { Chromium, Firefox };

    CookieDatabase(QString path, Format format);

    // The distinct (host, path) pairs. While the browser runs the file is read as it stands,
    // without a lock; an unreadable or foreign file gives none.
    QList<CookieSite> sites(bool browserRunning) const;
    // Deletes, in one transaction, every cookie of path whose host is host or "." + host; true
    // when at least one row went.
    bool removeSite(const QString& host, const QString& path) const;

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

    // Deletes every cookie of path whose host is host or "." + host; true when at least one row
    // matched. After a failure to open the file or to begin, every call gives false.
    bool removeSite(const QString& host, const QString& path);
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
