#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <map>
#include <memory>

#include "browser/BrowserProfiles.h"
#include "browser/CookieDatabase.h"
#include "browser/UrlCache.h"
#include "fs/RemovalQueue.h"

// The URL cache over the browsers' own stores: each entry file of a Chromium or Firefox disk cache
// is one entry addressed by its URL, and each (host, path) of a cookie database one cookie entry.
// Stores of a browser that is running are listed but never changed.
class BrowserUrlCache : public UrlCache {
  public:
    explicit BrowserUrlCache(const QProcessEnvironment& environment);
    ~BrowserUrlCache() override;

    QList<UrlCacheEntry> entries() override;
    bool deleteEntry(const QString& address) override;
    // The cache files' sizes (a cookie counts no bytes: it is a row of a shared database), and
    // whether the browsers ran when the stores were listed.
    UrlCacheEntryFacts factsOf(const QString& address) override;
    QList<BrowserRecordLeftAlone> recordsLeftAlone() const override { return m_recordsLeftAlone; }
    QList<UrlCacheStoreLeftAlone> leftAloneStores() const override { return m_leftAlone; }
    void beginDeletions() override;
    void endDeletions() override;

    // "Cookie:<login>@<host without its leading dot><path>".
    QString cookieAddress(const QString& host, const QString& path) const;

  private:
    // profile: the index in m_profiles of the profile that holds the file or site.
    struct CacheFile {
        qsizetype profile;
        QString path;
        qint64 bytes;  // with its stream and sparse files, as the listing found them
    };

    // A listed cookie site and the database that holds it.
    struct CookieStore {
        qsizetype profile;
        QString database;
        CookieSite site;
    };

    void scan();
    bool deleteCacheFiles(const QString& address);
    bool deleteCookies(const QString& address);
    // The address the entry file holds, and its size when asked; empty when it holds none.
    static QString cacheFileUrl(BrowserKind kind, const QString& path, qint64* bytes = nullptr);
    CookieRemoval& removalOf(const QString& database, BrowserKind kind);
    void commitRemovals();

    QProcessEnvironment m_environment;
    QString m_cookiePrefix;
    QList<BrowserProfile> m_profiles;
    QList<BrowserRecordLeftAlone> m_recordsLeftAlone;
    QList<UrlCacheEntry> m_entries;
    QList<UrlCacheStoreLeftAlone> m_leftAlone;
    // The files behind each cache address, as the last listing found them.
    QHash<QString, QList<CacheFile>> m_cacheFiles;
    // The cookie sites behind each cookie address, as the last listing found them: they are
    // removed by their stored bytes, which the address (text) may not give back.
    QHash<QString, QList<CookieStore>> m_cookieSites;
    bool m_scanned = false;
    // Whether each profile's browser ran at the last listing, by its index in m_profiles.
    QList<bool> m_runningAtScan;
    // Cookie removals not yet written, per database file, and the cache files checked but not
    // yet removed, while deletions are batched.
    std::map<QString, std::unique_ptr<CookieRemoval>> m_removals;
    RemovalQueue m_fileRemovals;
    int m_batchDepth = 0;
};
