#pragma once

#include <QHash>
#include <QString>

#include "fs/EventPump.h"

class CheckListView;
class CleanRun;
class LeftAloneStores;
class StatusReport;
class UrlCache;

// Lists the browsers' cache entries into a list of the window, deletes the listed entries that
// are not cookies, and deletes the listed cookies the user did not tick to keep. Every deleted
// entry counts once on the deleted-files counter, whether or not the store let it go.
class UrlCacheCleaner {
  public:
    // The prefix of every cookie's address.
    static const QString kCookiePrefix;

    // The pump lets the window's events through during the walks, at most once per interval;
    // once its work is asked to stop, no further entry is listed or deleted.
    UrlCacheCleaner(UrlCache& cache, StatusReport& status, EventPump pump);

    // Replaces the lines of the list by the address of every normal entry that begins with the
    // prefix, compared without regard to case (an empty prefix takes every entry), in the
    // order the stores yield them. Each address is listed once: deleting one deletes it
    // everywhere, so a second line would count it twice and could undo a tick on the first.
    // Shows "Getting :" and the address for each listed one.
    void GetCacheURLList(CheckListView& list, const QString& sType);
    // The NUL-terminated UTF-8 text at lpszA; empty for a null pointer.
    static QString GetStrFromPtrA(const char* lpszA);
    // Deletes every listed address that does not contain "Cookie" in any case.
    void DeleteCacheHistory(const CheckListView& list);
    // Deletes every unticked cookie of the list, then shows "Finished deleting cookies!!!".
    // The list itself stays as it is.
    void DeleteCookies(const CheckListView& keepCookies);

    // Notes in leftAlone (when there is one) the browsers' records the last listing was made
    // without.
    void noteRecordsLeftAlone(LeftAloneStores* leftAlone) const;

    // Plugs the cache and the cookies categories into the run: each lists every entry into the
    // scratch list, then the cache one deletes what is not a cookie, the cookies one what is
    // unticked in the keep-cookies list; each notes the records left alone where the run tells.
    // The lists must outlive the run.
    void plugInto(CleanRun& cleanRun, CheckListView& scratch, CheckListView& keepCookies);

  private:
    void deleteEntry(const QString& line, const QString& address);

    UrlCache& m_cache;
    StatusReport& m_status;
    EventPump m_pump;
    // The latest listing begun for each list: events let through during a listing may start
    // another of the same list, and the older one must not then overwrite the newer lines.
    QHash<const CheckListView*, quint64> m_latestListing;
    quint64 m_listings = 0;
};
