#pragma once

#include <QList>
#include <QString>

// Entry types, with the values the cleaners test for.
inline constexpr quint32 kNormalCacheEntry = 0x00000001;
inline constexpr quint32 kCookieCacheEntry = 0x00100000;

struct UrlCacheEntry {
    QString address;
    quint32 type = 0;

    bool operator==(const UrlCacheEntry&) const = default;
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
};
