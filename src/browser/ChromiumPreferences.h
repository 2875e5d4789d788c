#pragma once

#include <QString>
#include <optional>

#include "browser/BrowserProfiles.h"
#include "browser/StoreOutcome.h"
#include "browser/TraceListing.h"

// The settings file of a Chromium-family profile: "<profile>/Preferences", one JSON object.
//
// Only the keys named here are changed; every other byte stays as the browser wrote it. The
// file is replaced atomically, never written through a symbolic link, and never while the
// browser has the profile open: it keeps the settings in memory and writes them back over
// anything changed behind it.
//
// The home page, start-up and autofill keys are among Chromium's tracked preferences, whose
// MACs sit in "protection.macs". Linux builds do not enforce them (the settings enforcement group
// is "no enforcement" there): a Debian Chromium started on a file edited here opened the edited
// page, kept the values through a normal exit, and reset nothing. So the MACs are left alone;
// Chromium at most reports the mismatch. A home page set by policy (/etc/chromium/policies) wins
// over this file whatever it says.
class ChromiumPreferences {
  public:
    explicit ChromiumPreferences(BrowserProfile profile);

    QString path() const;

    // The profile's own home page ("homepage"); nullopt when it has none or the file cannot be
    // read (then *error, when given, says why).
    std::optional<QString> homePage(QString* error = nullptr) const;
    // Whether the profile opens url at start and as its home page: "homepage" = url,
    // "homepage_is_newtabpage" false, "session.restore_on_startup" 4 (open the listed pages) and
    // "session.startup_urls" = [url].
    bool opensAtStart(const QString& url) const;
    // Makes it so (nothing is written when it already is).
    StoreOutcome setHomePage(const QString& url, QString* error = nullptr);

    // Turns the form suggestions off: the autofill switches of addresses and cards, and the
    // single switch of older builds.
    StoreOutcome turnOffFormSuggestions(QString* error = nullptr);
    // What turnOffFormSuggestions() would write, read without writing: each switch that changes
    // ("<name> set to false in Preferences"), with the outcome it would have.
    TraceListing listFormSuggestionsOff() const;

  private:
    BrowserProfile m_profile;
};
