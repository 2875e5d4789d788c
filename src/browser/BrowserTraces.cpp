#include "browser/BrowserTraces.h"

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

bool hasFile(const BrowserProfile& profile, const char* chromium, const char* firefox) {
    return BrowserFiles::isRegularFile(profile.folder + '/' +
                                       QLatin1String(isChromium(profile) ? chromium : firefox));
}

bool hasHistory(const BrowserProfile& profile) {
    return hasFile(profile, "History", "places.sqlite");
}

bool hasFormEntries(const BrowserProfile& profile) {
    return hasFile(profile, "Web Data", "formhistory.sqlite");
}

// Changes one store of every profile that has it, unless its browser runs.
BrowserTraces::Outcome changeEach(
    const QList<BrowserProfile>& profiles, const std::function<bool(const BrowserProfile&)>& has,
    const QString& store, LeftAloneStores& leftAlone,
    const std::function<StoreOutcome(const BrowserProfile&)>& change) {
    BrowserTraces::Outcome outcome;
    for (const BrowserProfile& profile : profiles) {
        if (!has(profile))
            continue;
        const StoreOutcome result =
            RunningBrowser::runs(profile) ? StoreOutcome::BrowserRunning : change(profile);
        if (result == StoreOutcome::Changed)
            ++outcome.changed;
        else if (leftAlone.note(profile, store, result))
            ++outcome.leftAlone;
    }
    return outcome;
}

}  // namespace

BrowserTraces::BrowserTraces(ProfileList profiles) : m_profiles(std::move(profiles)) {}

BrowserTraces BrowserTraces::ofUser(const QProcessEnvironment& environment) {
    return BrowserTraces([environment] { return BrowserProfiles(environment).find(); });
}

std::optional<QStringList> BrowserTraces::typedAddresses() const {
    std::optional<QStringList> all;
    for (const BrowserProfile& profile : m_profiles()) {
        const std::optional<QStringList> typed =
            isChromium(profile) ? ChromiumHistory(profile.folder).typedAddresses()
                                : FirefoxPlaces(profile.folder).typedAddresses();
        if (!typed)
            continue;
        if (!all)
            all = QStringList();
        for (const QString& address : *typed) {
            if (!all->contains(address))
                all->append(address);
        }
    }
    return all;
}

BrowserTraces::Outcome BrowserTraces::removeTyped(LeftAloneStores& leftAlone) const {
    return changeEach(m_profiles(), hasHistory, QStringLiteral("The typed addresses"), leftAlone,
                      [](const BrowserProfile& profile) {
                          return isChromium(profile) ? ChromiumHistory(profile.folder).removeTyped()
                                                     : FirefoxPlaces(profile.folder).removeTyped();
                      });
}

BrowserTraces::Outcome BrowserTraces::removeVisited(LeftAloneStores& leftAlone) const {
    return changeEach(m_profiles(), hasHistory, QStringLiteral("The history"), leftAlone,
                      [](const BrowserProfile& profile) {
                          return isChromium(profile)
                                     ? ChromiumHistory(profile.folder).removeVisited()
                                     : FirefoxPlaces(profile.folder).removeVisited();
                      });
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
        if (leftAlone.note(profile, QStringLiteral("The form suggestion setting"), result))
            ++outcome.leftAlone;
    }
    const Outcome entries = changeEach(
        profiles, hasFormEntries, QStringLiteral("The saved form entries"), leftAlone,
        [](const BrowserProfile& profile) {
            return isChromium(profile) ? ChromiumFormData(profile.folder).removeEntries()
                                       : FirefoxFormHistory(profile.folder).removeEntries();
        });
    outcome.changed = entries.changed;
    outcome.leftAlone += entries.leftAlone;
    return outcome;
}
