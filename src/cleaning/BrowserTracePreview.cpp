#include "cleaning/BrowserTracePreview.h"

#include <QSet>

#include "cleaning/UrlCacheListing.h"

using Step = CleanCategories::Step;

namespace {

QString reasonOf(const TraceListing& listing) {
    switch (listing.outcome) {
        case StoreOutcome::BrowserRunning:
            return UrlCacheListing::runningReason();
        case StoreOutcome::Failed:
            return listing.why.isEmpty() ? QStringLiteral("it cannot be read") : listing.why;
        default:
            return ::leftAloneReason(listing.outcome);
    }
}

// "The history" as it reads after the profile's folder.
QString storeText(const QString& store) {
    return store.left(1).toLower() + store.mid(1);
}

}  // namespace

QString BrowserTracePreview::profileName(const QString& folder) const {
    if (!m_homeFolder.isEmpty() && folder.startsWith(m_homeFolder + '/'))
        return '~' + folder.mid(m_homeFolder.size());
    return folder;
}

CategoryListing BrowserTracePreview::list() {
    CategoryListing listing;
    listing.step = m_step;
    QList<BrowserTraces::StoreListing> stores;
    if (m_step == Step::TypedUrls)
        stores = m_traces.listTyped();
    else if (m_step == Step::VisitedHistory)
        stores = m_traces.listVisited();
    else if (m_step == Step::AutoComplete)
        stores = m_traces.listFormData();
    for (const BrowserTraces::StoreListing& store : stores) {
        const QString prefix = profileName(store.profileFolder) + QStringLiteral(": ");
        if (store.listing.outcome != StoreOutcome::Changed) {
            const PreviewItem item{prefix + storeText(store.store), -1,
                                   PreviewItem::State::LeftAlone, reasonOf(store.listing)};
            listing.items.append(item);
            listing.storesLeftAlone.append(item.what + QStringLiteral(": ") + item.reason);
            continue;
        }
        // A store may hold the same entry twice (two shortcuts for one text): it is one item.
        // Entries of different stores differ by their profile folder, or are paths of their own.
        QSet<QString> listed;
        listed.reserve(store.listing.entries.size());
        listing.items.reserve(listing.items.size() + store.listing.entries.size());
        for (const TraceEntry& entry : store.listing.entries) {
            if (listed.contains(entry.what))
                continue;
            listed.insert(entry.what);
            listing.items.append({entry.isFile ? entry.what : prefix + entry.what, entry.bytes,
                                  PreviewItem::State::WillGo, entry.survives});
        }
    }
    return listing;
}
