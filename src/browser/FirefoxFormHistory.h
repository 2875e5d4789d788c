#pragma once

#include <QString>

#include "browser/StoreOutcome.h"
#include "browser/TraceListing.h"

// The saved form entries of one Firefox profile: its formhistory.sqlite (what was typed into
// forms and the search bar, offered again as suggestions). Saved passwords live elsewhere
// (logins.json, key4.db) and are never touched.
class FirefoxFormHistory {
  public:
    // profileFolder: BrowserProfile::folder of a Firefox profile.
    explicit FirefoxFormHistory(QString profileFolder);

    // Deletes every saved form entry with the sources recorded for them, in one transaction.
    // The profile must be closed (RunningBrowser::runs); a locked file is left alone.
    StoreOutcome removeEntries() const;
    // The entries removeEntries() would delete, read without changing anything, each named by
    // formEntry(); its outcome is that of removeEntries() on the same file.
    TraceListing listEntries() const;

  private:
    QString m_folder;
};
