#pragma once

#include <QHash>
#include <functional>

#include "cleaning/CleanPreview.h"
#include "cleaning/PlainCheckList.h"

class UrlCache;

// The browsers' cache and cookies listed once for a run's cache and cookies categories: the
// preview shows the listing and the clean deletes from it, so both see the same entries and
// the stores are read once. The rules are the cleaners': the cache category deletes every
// listed address that does not contain "Cookie", the cookies category every cookie not kept;
// an entry only a running browser's store holds stays.
class UrlCacheListing {
  public:
    // Whether the user keeps a cookie, by its address.
    using KeepRule = std::function<bool(const QString& address)>;

    UrlCacheListing(UrlCache& cache, KeepRule keep);

    // The listing of a category, Cache or Cookies; the stores are read on the first call.
    CategoryListing listing(CleanCategories::Step step);
    // The lines the cleaners delete from: every listed address, and every cookie with the kept
    // ones ticked.
    const PlainCheckList& everyAddress();
    const PlainCheckList& cookiesWithKeptTicked();

    static QString keptReason() { return QStringLiteral("kept"); }
    static QString runningReason() { return QStringLiteral("its browser is running"); }

  private:
    void listOnce();

    UrlCache& m_cache;
    KeepRule m_keep;
    bool m_listed = false;
    PlainCheckList m_addresses;
    PlainCheckList m_cookies;
    CategoryListing m_cacheListing;
    CategoryListing m_cookieListing;
};

// One of the two categories over a shared listing.
class UrlCachePreview : public CategoryPreview {
  public:
    UrlCachePreview(UrlCacheListing& listing, CleanCategories::Step step)
        : m_listing(listing), m_step(step) {}
    CategoryListing list() override { return m_listing.listing(m_step); }

  private:
    UrlCacheListing& m_listing;
    CleanCategories::Step m_step;
};
