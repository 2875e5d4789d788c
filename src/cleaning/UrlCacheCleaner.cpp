#include "cleaning/UrlCacheCleaner.h"

#include <QSet>

#include "browser/LeftAloneStores.h"
#include "browser/UrlCache.h"
#include "cleaning/CheckListView.h"
#include "cleaning/CleanRun.h"
#include "cleaning/UrlCacheListing.h"
#include "platform/StatusReport.h"

const QString UrlCacheCleaner::kCookiePrefix = QStringLiteral("Cookie");

UrlCacheCleaner::UrlCacheCleaner(UrlCache& cache, StatusReport& status, EventPump pump)
    : m_cache(cache), m_status(status), m_pump(std::move(pump)) {}

void UrlCacheCleaner::GetCacheURLList(CheckListView& list, const QString& sType) {
    const quint64 listing = ++m_listings;
    m_latestListing[&list] = listing;
    list.setLines({});

    QStringList addresses;
    QSet<QString> listed;
    const QList<UrlCacheEntry> entries = m_cache.entries();
    for (const UrlCacheEntry& entry : entries) {
        if (!(entry.type & kNormalCacheEntry))
            continue;
        const QString& address = entry.address;
        if (address.startsWith(sType, Qt::CaseInsensitive) && !listed.contains(address)) {
            listed.insert(address);
            m_status.showCleanStatus(QStringLiteral("Getting :") + address);
            addresses.append(address);
        }
        m_pump.maybe();
        // Closing the program: the lines are left as they were.
        if (m_pump.stopRequested())
            return;
    }
    // The lines go in at once: cheaper than one by one, and a listing overtaken by a newer one
    // of the same list leaves the newer lines alone.
    if (m_latestListing.value(&list) == listing) {
        list.setLines(addresses);
        m_latestListing.remove(&list);
    }
}

QString UrlCacheCleaner::GetStrFromPtrA(const char* lpszA) {
    return lpszA ? QString::fromUtf8(lpszA) : QString();
}

void UrlCacheCleaner::DeleteCacheHistory(const CheckListView& list) {
    const UrlCacheDeletions batch(m_cache);
    for (const CheckListView::Line& line : list.lines()) {
        if (line.text.contains(kCookiePrefix, Qt::CaseInsensitive))
            continue;
        if (m_pump.stopRequested())
            return;
        deleteEntry(QStringLiteral("Deleting : "), line.text);
    }
}

void UrlCacheCleaner::DeleteCookies(const CheckListView& keepCookies) {
    {
        const UrlCacheDeletions batch(m_cache);
        for (const CheckListView::Line& line : keepCookies.lines()) {
            if (line.ticked)
                continue;
            if (m_pump.stopRequested())
                return;
            deleteEntry(QStringLiteral("Deleting Cookie:"), line.text);
        }
    }
    m_status.showCleanStatus(QStringLiteral("Finished deleting cookies!!!"));
}

void UrlCacheCleaner::deleteEntry(const QString& line, const QString& address) {
    m_status.showCleanStatus(line + address);
    m_pump.maybe();
    m_cache.deleteEntry(address);
    m_status.countDeletedFile();
}

void UrlCacheCleaner::noteRecordsLeftAlone(LeftAloneStores* leftAlone) const {
    if (leftAlone == nullptr)
        return;
    for (const BrowserRecordLeftAlone& record : m_cache.recordsLeftAlone())
        leftAlone->note(record);
}

void UrlCacheCleaner::plugInto(CleanRun& cleanRun, CheckListView& scratch,
                               CheckListView& keepCookies) {
    // The stores the listing had to leave alone, and the records the profiles were found
    // without, are told of at the end of the run.
    const auto noteLeftAlone = [this, &cleanRun](CleanCategories::Step step) {
        if (LeftAloneStores* stores = cleanRun.leftAloneStores())
            UrlCacheListing::noteLeftAloneStores(m_cache.leftAloneStores(), step, *stores);
    };
    cleanRun.setCleaner(CleanCategories::Step::Cache, [this, &scratch, &cleanRun, noteLeftAlone] {
        GetCacheURLList(scratch, QString());
        noteLeftAlone(CleanCategories::Step::Cache);
        DeleteCacheHistory(scratch);
        noteRecordsLeftAlone(cleanRun.leftAloneStores());
    });
    cleanRun.setCleaner(CleanCategories::Step::Cookies,
                        [this, &scratch, &keepCookies, &cleanRun, noteLeftAlone] {
                            GetCacheURLList(scratch, QString());
                            noteLeftAlone(CleanCategories::Step::Cookies);
                            DeleteCookies(keepCookies);
                            noteRecordsLeftAlone(cleanRun.leftAloneStores());
                        });
}
