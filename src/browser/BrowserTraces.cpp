#include "browser/BrowserTraces.h"

#include <QSet>

#include "browser/BrowserFiles.h"
#include "browser/ChromiumFormData.h"
#include "browser/ChromiumHistory.h"
#include "browser/ChromiumPreferences.h"
#include "browser/FirefoxFormHistory.h"
#include "browser/FirefoxPlaces.h"
#include "browser/FirefoxPrefs.h"
#include "browser/LeftAloneStores.h"
#include "browser/RunningBrowser.h"

namespace {

bool isChromium(const BrowserProfile& profile) {
    return profile.kind == BrowserKind::Chromium;
}

// Anything in the store's place counts: a link or a damaged file is told of, not passed by.
bool hasFile(const BrowserProfile& profile, const char* chromium, const char* firefox) {
    return BrowserFiles::presence(profile.folder + '/' +
                                  QLatin1String(isChromium(profile) ? chromium : firefox)) !=
           StoreOutcome::Absent;
}

bool hasHistory(const BrowserProfile& profile) {
    return hasFile(profile, "History", "places.sqlite");
}

bool hasFormEntries(const BrowserProfile& profile) {
    return hasFile(profile, "Web Data", "formhistory.sqlite");
}

// The stores as the clean names those it leaves alone.
const QString kTypedStore = QStringLiteral("The typed addresses");
const QString kHistoryStore = QStringLiteral("The history");
const QString kSettingStore = QStringLiteral("The form suggestion setting");
const QString kEntriesStore = QStringLiteral("The saved form entries");

using HasStore = std::function<bool(const BrowserProfile&)>;

// How the cleaners reach one store of a profile: not at all when the profile has none, and not
// while its browser runs.
enum class Reach { NoStore, BrowserRunning, Reached };

Reach reach(const BrowserProfile& profile, const HasStore& has) {
    if (!has(profile))
        return Reach::NoStore;
    return RunningBrowser::runs(profile) ? Reach::BrowserRunning : Reach::Reached;
}

// Changes one store of every profile that has it, unless its browser runs.
BrowserTraces::Outcome changeEach(
    const QList<BrowserProfile>& profiles, const HasStore& has, const QString& store,
    LeftAloneStores& leftAlone, const std::function<StoreOutcome(const BrowserProfile&)>& change) {
    BrowserTraces::Outcome outcome;
    for (const BrowserProfile& profile : profiles) {
        const Reach reached = reach(profile, has);
        if (reached == Reach::NoStore)
            continue;
        const StoreOutcome result =
            reached == Reach::BrowserRunning ? StoreOutcome::BrowserRunning : change(profile);
        if (result == StoreOutcome::Changed)
            ++outcome.changed;
        else if (leftAlone.note(profile, store, result))
            ++outcome.leftAlone;
    }
    return outcome;
}

// Lists one store of every profile as changeEach() would find it.
void listEach(const QList<BrowserProfile>& profiles, const HasStore& has, const QString& store,
              const std::function<TraceListing(const BrowserProfile&)>& list,
              QList<BrowserTraces::StoreListing>& listings) {
    for (const BrowserProfile& profile : profiles) {
        const Reach reached = reach(profile, has);
        if (reached == Reach::NoStore)
            continue;
        const TraceListing listing = reached == Reach::BrowserRunning
                                         ? TraceListing{StoreOutcome::BrowserRunning, {}, {}}
                                         : list(profile);
        if (listing.outcome != StoreOutcome::Absent)
            listings.append({profile.folder, store, listing});
    }
}

}  // namespace

BrowserTraces::BrowserTraces(ProfileList profiles, RecordList recordsLeftAlone)
    : m_profiles(std::move(profiles)), m_records(std::move(recordsLeftAlone)) {}

BrowserTraces BrowserTraces::ofUser(const QProcessEnvironment& environment) {
    return BrowserTraces(
        [environment] { return BrowserProfiles(environment).find(); },
        [environment] { return BrowserProfiles(environment).discover().recordsLeftAlone; });
}

QList<BrowserRecordLeftAlone> BrowserTraces::recordsLeftAlone() const {
    return m_records ? m_records() : QList<BrowserRecordLeftAlone>();
}

int BrowserTraces::noteRecords(LeftAloneStores& leftAlone) const {
    int noted = 0;
    for (const BrowserRecordLeftAlone& record : recordsLeftAlone())
        noted += leftAlone.note(record) ? 1 : 0;
    return noted;
}

void BrowserTraces::listRecords(QList<StoreListing>& listings) const {
    for (const BrowserRecordLeftAlone& record : recordsLeftAlone())
        listings.append({record.folder, LeftAloneStores::recordStore(record),
                         TraceListing{StoreOutcome::Failed, {}, record.why}});
}

std::optional<QStringList> BrowserTraces::typedAddresses() const {
    std::optional<QStringList> all;
    QSet<QString> listed;  // a heavy user types tens of thousands of addresses
    for (const BrowserProfile& profile : m_profiles()) {
        const std::optional<QStringList> typed =
            isChromium(profile) ? ChromiumHistory(profile.folder).typedAddresses()
                                : FirefoxPlaces(profile.folder).typedAddresses();
        // A history that could not be read (damaged, locked, of a newer browser) still holds
        // typed addresses: the list is there, so that a clean reaches the store and tells why
        // it left it alone instead of finding nothing to do.
        if (!all && (typed || hasHistory(profile)))
            all = QStringList();
        if (!typed)
            continue;
        for (const QString& address : *typed) {
            if (!listed.contains(address)) {
                listed.insert(address);
                all->append(address);
            }
        }
    }
    return all;
}

BrowserTraces::Outcome BrowserTraces::removeTyped(LeftAloneStores& leftAlone) const {
    Outcome outcome = changeEach(
        m_profiles(), hasHistory, kTypedStore, leftAlone, [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumHistory(profile.folder).removeTyped()
                                       : FirefoxPlaces(profile.folder).removeTyped();
        });
    outcome.leftAlone += noteRecords(leftAlone);
    return outcome;
}

BrowserTraces::Outcome BrowserTraces::removeVisited(LeftAloneStores& leftAlone) const {
    Outcome outcome = changeEach(
        m_profiles(), hasHistory, kHistoryStore, leftAlone, [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumHistory(profile.folder).removeVisited()
                                       : FirefoxPlaces(profile.folder).removeVisited();
        });
    outcome.leftAlone += noteRecords(leftAlone);
    return outcome;
}

BrowserTraces::Outcome BrowserTraces::removeFormData(LeftAloneStores& leftAlone) const {
    const QList<BrowserProfile> profiles = m_profiles();
    Outcome outcome;
    // Firefox reads user.js at its next start, so its switch may be written while it runs;
    // Chromium writes its Preferences back from memory, so ChromiumPreferences waits until it
    // is closed.
    for (const BrowserProfile& profile : profiles) {
        StoreOutcome result;
        if (isChromium(profile))
            result = ChromiumPreferences(profile).turnOffFormSuggestions();
        else
            result = FirefoxPrefs(profile.folder).turnOffFormSuggestions();
        if (leftAlone.note(profile, kSettingStore, result))
            ++outcome.leftAlone;
    }
    const Outcome entries = changeEach(
        profiles, hasFormEntries, kEntriesStore, leftAlone, [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumFormData(profile.folder).removeEntries()
                                       : FirefoxFormHistory(profile.folder).removeEntries();
        });
    outcome.changed = entries.changed;
    outcome.leftAlone += entries.leftAlone + noteRecords(leftAlone);
    return outcome;
}

QList<BrowserTraces::StoreListing> BrowserTraces::listTyped() const {
    QList<StoreListing> listings;
    listEach(
        m_profiles(), hasHistory, kTypedStore,
        [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumHistory(profile.folder).listTyped()
                                       : FirefoxPlaces(profile.folder).listTyped();
        },
        listings);
    listRecords(listings);
    return listings;
}

QList<BrowserTraces::StoreListing> BrowserTraces::listVisited() const {
    QList<StoreListing> listings;
    listEach(
        m_profiles(), hasHistory, kHistoryStore,
        [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumHistory(profile.folder).listVisited()
                                       : FirefoxPlaces(profile.folder).listVisited();
        },
        listings);
    listRecords(listings);
    return listings;
}

QList<BrowserTraces::StoreListing> BrowserTraces::listFormData() const {
    const QList<BrowserProfile> profiles = m_profiles();
    QList<StoreListing> listings;
    // As removeFormData(): the setting of every profile first, its browser running or not.
    for (const BrowserProfile& profile : profiles) {
        const TraceListing setting = isChromium(profile)
                                         ? ChromiumPreferences(profile).listFormSuggestionsOff()
                                         : FirefoxPrefs(profile.folder).listFormSuggestionsOff();
        if (setting.outcome != StoreOutcome::Absent)
            listings.append({profile.folder, kSettingStore, setting});
    }
    listEach(
        profiles, hasFormEntries, kEntriesStore,
        [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumFormData(profile.folder).listEntries()
                                       : FirefoxFormHistory(profile.folder).listEntries();
        },
        listings);
    listRecords(listings);
    return listings;
}
