#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "browser/StoreOutcome.h"
#include "browser/TraceListing.h"

class FirefoxDatabaseChange;
class StoreReading;

// The history of one Firefox profile: its places.sqlite (pages, visits, what was typed in the
// address bar, bookmarks), with favicons.sqlite beside it. Firefox keeps these tables consistent
// through TEMP triggers on its own connection, which this connection does not have: every row
// that depends on a removed one is removed here by hand, and what Firefox derives from visits
// (counts, dates, frecency) is reset or marked for Firefox to recalculate. Bookmarked pages and
// pages with a keyword are never removed. The profile must be closed (RunningBrowser::runs); a
// database Firefox holds locked is left alone.
class FirefoxPlaces {
  public:
    // profileFolder: BrowserProfile::folder of a Firefox profile.
    explicit FirefoxPlaces(QString profileFolder);

    // The addresses the user typed (pages marked typed, pages with a typed visit, pages chosen
    // from what was typed in the address bar), most recently visited first. std::nullopt when
    // there is no places.sqlite, it cannot be read, or its schema is unknown.
    std::optional<QStringList> typedAddresses() const;

    // Typed addresses stop coming up in the address bar: what was typed (moz_inputhistory) and
    // the typed visits go, typed pages are unmarked, and a typed page with nothing else left (no
    // other visit, no bookmark, no keyword) is removed with everything keyed on it. A typed page
    // also reached by a link stays as visited history. One transaction.
    StoreOutcome removeTyped() const;

    // All visit history goes: every visit, what was typed, the pages' metadata, and every page
    // that no bookmark or keyword holds, with everything keyed on it (annotations, origins no
    // page uses any more, favicons only removed pages used). Bookmarked pages stay with their
    // visit counts and dates reset, as Firefox's own "clear history" leaves them. One transaction.
    StoreOutcome removeVisited() const;

    // What removeTyped() would do, read without changing anything: each typed page ("typed
    // <address>"; one that stays says what keeps it) and each text typed in the address bar
    // ("address bar text "<text>" → <address>"). Its outcome is that of removeTyped() on the
    // same files, up to a browser that takes a lock in between.
    TraceListing listTyped() const;
    // What removeVisited() would do: each page that goes, and each bookmarked page that loses
    // its visits.
    TraceListing listVisited() const;

  private:
    // Opens places.sqlite to be read and checks it as a change begins: Changed when the
    // listing may go on.
    StoreOutcome readPlaces(StoreReading& places) const;
    bool removeUnheldPlaces(FirefoxDatabaseChange& change, const QByteArray& candidates) const;
    bool resetCounts(FirefoxDatabaseChange& change, const QByteArray& places) const;
    bool removeOrphans(FirefoxDatabaseChange& change, bool withFavicons) const;

    QString m_folder;
};
