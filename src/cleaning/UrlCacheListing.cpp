#include "cleaning/UrlCacheListing.h"

#include <QFileInfo>
#include <QSet>

#include "browser/LeftAloneStores.h"
#include "browser/UrlCache.h"
#include "cleaning/UrlCacheCleaner.h"

using Step = CleanCategories::Step;

namespace {

// The store as the clean's report names it.
QString storeName(const UrlCacheStoreLeftAlone& store) {
    return store.cookies ? QStringLiteral("The cookies")
                         : QStringLiteral("The cache file ") + QFileInfo(store.path).fileName();
}

bool ofStep(const UrlCacheStoreLeftAlone& store, Step step) {
    return store.cookies == (step == Step::Cookies);
}

}  // namespace

UrlCacheListing::UrlCacheListing(UrlCache& cache, KeepRule keep)
    : m_cache(cache), m_keptBecause([keep = std::move(keep)](const QString& address) {
          return keep && keep(address) ? keptReason() : QString();
      }) {
    m_cacheListing.step = Step::Cache;
    m_cookieListing.step = Step::Cookies;
}

UrlCacheListing::UrlCacheListing(UrlCache& cache, const CheckListView& keepCookies)
    : UrlCacheListing(cache, KeepRule()) {
    QSet<QString> ticked;
    QSet<QString> unticked;
    for (const CheckListView::Line& line : keepCookies.lines())
        (line.ticked ? ticked : unticked).insert(line.text);
    m_keptBecause = [ticked, unticked](const QString& address) {
        if (unticked.contains(address))
            return QString();
        return ticked.contains(address) ? keptReason() : unlistedReason();
    };
}

CategoryListing UrlCacheListing::listing(CleanCategories::Step step) {
    listOnce();
    return step == Step::Cookies ? m_cookieListing : m_cacheListing;
}

const PlainCheckList& UrlCacheListing::everyAddress() {
    listOnce();
    return m_addresses;
}

const PlainCheckList& UrlCacheListing::cookiesWithKeptTicked() {
    listOnce();
    return m_cookies;
}

void UrlCacheListing::listOnce() {
    if (m_listed)
        return;
    m_listed = true;
    QList<CheckListView::Line> addresses;
    QList<CheckListView::Line> cookies;
    QSet<QString> listed;
    const QString& cookiePrefix = UrlCacheCleaner::kCookiePrefix;
    for (const UrlCacheEntry& entry : m_cache.entries()) {
        // As the cleaners list: normal entries, each address once.
        if (!(entry.type & kNormalCacheEntry) || listed.contains(entry.address))
            continue;
        listed.insert(entry.address);
        addresses.append({entry.address, false});
        const UrlCacheEntryFacts facts = m_cache.factsOf(entry.address);
        PreviewItem item{entry.address, facts.bytes, PreviewItem::State::WillGo, {}};
        if (facts.heldByRunningBrowser)
            item = {entry.address, facts.bytes, PreviewItem::State::LeftAlone, runningReason()};
        if (entry.address.startsWith(cookiePrefix, Qt::CaseInsensitive)) {
            const QString keptBecause = m_keptBecause(entry.address);
            const bool kept = !keptBecause.isEmpty();
            cookies.append({entry.address, kept});
            if (kept)
                item = {entry.address, facts.bytes, PreviewItem::State::LeftAlone, keptBecause};
            m_cookieListing.items.append(item);
        } else {
            if (entry.address.contains(cookiePrefix, Qt::CaseInsensitive))
                item = {entry.address, facts.bytes, PreviewItem::State::LeftAlone,
                        QStringLiteral("its address names a cookie: the cache clean passes it by")};
            m_cacheListing.items.append(item);
        }
    }
    // What a store left alone holds is not listed: the store itself is, as left alone.
    m_leftAloneStores = m_cache.leftAloneStores();
    for (const UrlCacheStoreLeftAlone& store : std::as_const(m_leftAloneStores)) {
        CategoryListing& listing = store.cookies ? m_cookieListing : m_cacheListing;
        const PreviewItem item{store.path, -1, PreviewItem::State::LeftAlone,
                               leftAloneReason(store.why)};
        listing.items.append(item);
        listing.storesLeftAlone.append(item.what + QStringLiteral(": ") + item.reason);
    }
    // A record the stores were found without is named in both categories, as left alone.
    for (const BrowserRecordLeftAlone& record : m_cache.recordsLeftAlone()) {
        const QString store = LeftAloneStores::recordStore(record);
        const PreviewItem item{
            record.folder + QStringLiteral(": ") + store.left(1).toLower() + store.mid(1), -1,
            PreviewItem::State::LeftAlone, record.why};
        for (CategoryListing* listing : {&m_cacheListing, &m_cookieListing}) {
            listing->items.append(item);
            listing->storesLeftAlone.append(item.what + QStringLiteral(": ") + item.reason);
        }
    }
    m_addresses.setLines(std::move(addresses));
    m_cookies.setLines(std::move(cookies));
}

void UrlCacheListing::noteLeftAloneStores(Step step, LeftAloneStores& stores) {
    listOnce();
    noteLeftAloneStores(m_leftAloneStores, step, stores);
}

void UrlCacheListing::noteLeftAloneStores(const QList<UrlCacheStoreLeftAlone>& found, Step step,
                                          LeftAloneStores& stores) {
    for (const UrlCacheStoreLeftAlone& store : found)
        if (ofStep(store, step))
            stores.note(store.profileFolder, storeName(store), store.why);
}
