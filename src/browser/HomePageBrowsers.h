#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "browser/BrowserProfiles.h"
#include "browser/StoreOutcome.h"

// What one browser profile made of a home page written to it.
struct HomePageWrite {
    QString browser;  // the browser's name as its user knows it ("Chromium", "Firefox")
    StoreOutcome outcome = StoreOutcome::Failed;
};

// What came of the home page written last, for the one who asked for it to be written.
class HomePageWrites {
  public:
    virtual ~HomePageWrites() = default;
    // The outcome in each profile of the home page written last, forgotten by this call;
    // nullopt when none was written since the last call. An empty list: there was no browser
    // profile to write it to.
    virtual std::optional<QList<HomePageWrite>> takeLastWrite() = 0;
};

// The home page of every browser profile of the user: the Chromium family's Preferences, and
// Firefox's user.js (read over its prefs.js). A Chromium profile whose browser runs is not
// written (it would write its own settings back over them): it takes the page once the browser is
// closed and the page is written again.
class HomePageBrowsers final : public HomePageWrites {
  public:
    // The user's profiles, the default web browser's default profile first.
    using Profiles = std::function<QList<BrowserProfile>()>;
    explicit HomePageBrowsers(Profiles profiles);

    struct Reading {
        bool profilesFound = false;
        // The page of the first profile that has one of its own.
        std::optional<QString> page;
    };
    Reading homePage() const;

    // Makes every profile open url at start and as its home page; one whose settings already
    // say so is not written again. The outcome of each profile that has settings, remembered for
    // takeLastWrite().
    QList<HomePageWrite> setHomePage(const QString& url);

    std::optional<QList<HomePageWrite>> takeLastWrite() override;

    // The name the user knows the browser of profile by.
    static QString browserName(const BrowserProfile& profile);

  private:
    QList<BrowserProfile> profiles() const;

    Profiles m_profiles;
    std::optional<QList<HomePageWrite>> m_lastWrite;
};
