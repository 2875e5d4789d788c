#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "browser/BrowserProfiles.h"
#include "browser/TraceListing.h"

class LeftAloneStores;

// What the browsers keep of what their user did, over every profile found: the addresses typed
// into the address bar, the visits, the saved form entries. A store whose browser has the
// profile open is never changed (the browser would write its own copy back); it is noted as
// left alone, as is one in a form this program does not know or one that cannot be written. So
// is a browser's record that the profiles were found without (BrowserRecordLeftAlone), by every
// clean and listing.
class BrowserTraces {
  public:
    using ProfileList = std::function<QList<BrowserProfile>()>;
    using RecordList = std::function<QList<BrowserRecordLeftAlone>()>;

    // The profiles are looked up afresh for every call: browsers come and go.
    explicit BrowserTraces(ProfileList profiles, RecordList recordsLeftAlone = {});
    // The user's profiles as BrowserProfiles finds them in this environment.
    static BrowserTraces ofUser(const QProcessEnvironment& environment);

    struct Outcome {
        int changed = 0;    // profiles whose store was changed
        int leftAlone = 0;  // stores noted as left alone
    };

    // Whether the user has any browser profile at all.
    bool hasProfiles() const { return !m_profiles().isEmpty(); }
    // The typed addresses of every profile; std::nullopt when no profile keeps such a list.
    std::optional<QStringList> typedAddresses() const;
    // The typed addresses stop coming up in the address bars; bookmarks are kept.
    Outcome removeTyped(LeftAloneStores& leftAlone) const;
    // The visit history goes, bookmarked addresses kept.
    Outcome removeVisited(LeftAloneStores& leftAlone) const;
    // Form suggestions are switched off and the saved form entries go; saved passwords are never
    // touched.
    Outcome removeFormData(LeftAloneStores& leftAlone) const;

    // One store of one profile as its clean would find it.
    struct StoreListing {
        QString profileFolder;
        QString store;  // as the clean names it when it leaves it alone: "The history", ...
        TraceListing listing;
    };
    // What removeTyped(), removeVisited() and removeFormData() would do, store by store, in the
    // order they do it, read without changing anything and by the same rules; a store that is
    // not there is left out.
    QList<StoreListing> listTyped() const;
    QList<StoreListing> listVisited() const;
    QList<StoreListing> listFormData() const;

  private:
    QList<BrowserRecordLeftAlone> recordsLeftAlone() const;
    int noteRecords(LeftAloneStores& leftAlone) const;
    void listRecords(QList<StoreListing>& listings) const;

    ProfileList m_profiles;
    RecordList m_records;
};
