#pragma once

#include <QHash>
#include <functional>

#include "cleaning/CheckListView.h"
#include "cleaning/CleanPreview.h"
#include "cleaning/PlainCheckList.h"

#include "browser/UrlCache.h"

class LeftAloneStores;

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
    // The window's rule: its clean deletes the unticked lines of the keep-cookies list, so a
    // cookie goes only when it is listed there unticked. A ticked one is kept, and one the list
    // does not hold (the list is filled when the browser panel is first shown) stays too. The
    // list's lines are taken as they are now.
    UrlCacheListing(UrlCache& cache, const CheckListView& keepCookies);

    // The listing of a category, Cache or Cookies; the stores are read on the first call.
    CategoryListing listing(CleanCategories::Step step);
    // The lines the cleaners delete from: every listed address, and every cookie with the kept
    // ones ticked.
    const PlainCheckList& everyAddress();
    const PlainCheckList& cookiesWithKeptTicked();

    // Notes the stores of the category (Cache or Cookies) that the listing found but left alone,
    // as their clean does.
    void noteLeftAloneStores(CleanCategories::Step step, LeftAloneStores& stores);
    // Notes those of a listing of the cache.
    static void noteLeftAloneStores(const QList<UrlCacheStoreLeftAlone>& found,
                                    CleanCategories::Step step, LeftAloneStores& stores);

    static QString keptReason() { return QStringLiteral("kept"); }
    static QString unlistedReason() { return QStringLiteral("not on the Keep Cookies list"); }
    static QString runningReason() { return QStringLiteral("its browser is running"); }

  private:
    void listOnce();

    // Why the user keeps a cookie, by its address; empty when it goes.
    using KeptBecause = std::function<QString(const QString& address)>;

    UrlCache& m_cache;
    KeptBecause m_keptBecause;
    bool m_listed = false;
    PlainCheckList m_addresses;
    PlainCheckList m_cookies;
    QList<UrlCacheStoreLeftAlone> m_leftAloneStores;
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
