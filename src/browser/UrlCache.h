#pragma once

#include <QList>
#include <QString>

#include "browser/BrowserProfiles.h"
#include "browser/StoreOutcome.h"

// Entry types, with the values the cleaners test for.
inline constexpr quint32 kNormalCacheEntry = 0x00000001;
inline constexpr quint32 kCookieCacheEntry = 0x00100000;

struct UrlCacheEntry {
    QString address;
    quint32 type = 0;

    bool operator==(const UrlCacheEntry&) const = default;
};

// What a listed entry holds on disk and whether a deletion now could reach it, for a preview.
struct UrlCacheEntryFacts {
    qint64 bytes = -1;                  // the bytes of its files; -1 where a store does not tell
    bool heldByRunningBrowser = false;  // every place of it is a running browser's store

    bool operator==(const UrlCacheEntryFacts&) const = default;
};

// A store of the cache or of the cookies that the last listing found but no deletion may change
// (a link, a damaged or locked database, one of a newer browser): what it holds is not listed.
struct UrlCacheStoreLeftAlone {
    QString profileFolder;
    QString path;
    bool cookies = false;  // a cookie database; else a file of the cache
    StoreOutcome why = StoreOutcome::Failed;

    bool operator==(const UrlCacheStoreLeftAlone&) const = default;
};

// The browsers' caches and cookies, seen as one list of addressed entries. Cookie entries carry
// addresses of the form "Cookie:<login>@<host><path>".
class UrlCache {
  public:
    virtual ~UrlCache() = default;

    // Every entry, in the order the stores yield them. An address may occur more than once (the
    // same page cached by two profiles, or under two top-level sites).
    virtual QList<UrlCacheEntry> entries() = 0;
    // Deletes every entry with this address wherever it is; true when at least one went. Entries of
    // a browser that is running are left alone.
    virtual bool deleteEntry(const QString& address) = 0;
    // The facts of an address of the last listing; a store that cannot tell answers the
    // defaults.
    virtual UrlCacheEntryFacts factsOf(const QString& address) {
        (void)address;
        return {};
    }
    // The browsers' records the last listing found and did not read: the stores it lists were
    // found without them.
    virtual QList<BrowserRecordLeftAlone> recordsLeftAlone() const { return {}; }

    // The stores the last listing had to leave alone.
    virtual QList<UrlCacheStoreLeftAlone> leftAloneStores() const { return {}; }

    // Deletions made between these two calls may be written together at the end, so that a
    // database takes one transaction instead of one per entry. Calls may nest; the outermost end
    // writes.
    virtual void beginDeletions() {}
    virtual void endDeletions() {}
};

// Keeps a batch of deletions open for its scope.
class UrlCacheDeletions {
  public:
    explicit UrlCacheDeletions(UrlCache& cache) : m_cache(cache) { m_cache.beginDeletions(); }
    ~UrlCacheDeletions() { m_cache.endDeletions(); }
    UrlCacheDeletions(const UrlCacheDeletions&) = delete;
    UrlCacheDeletions& operator=(const UrlCacheDeletions&) = delete;

  private:
    UrlCache& m_cache;
};
