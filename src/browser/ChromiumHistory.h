#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "browser/StoreOutcome.h"
#include "browser/TraceListing.h"

class StoreDatabase;
class StoreReading;

// One Chromium-family profile's history: "<profile>/History" (urls and the visits to them, with
// the tables keyed on either), the omnibox's "Shortcuts" and the files derived from history.
// Bookmarked addresses keep their urls row, as the browser's own "delete all history" does, so
// that the bookmarks keep their titles and icons.
class ChromiumHistory {
  public:
    explicit ChromiumHistory(QString profileFolder);

    // The addresses the user typed (a typed count, or a visit whose core transition is TYPED),
    // most recent first as the address bar suggests them, then the omnibox shortcuts' addresses
    // not already listed. std::nullopt when there is no History, it cannot be read or its layout
    // is unknown.
    std::optional<QStringList> typedAddresses() const;
    // Typed addresses stop coming up in the address bar: their urls rows go with everything
    // keyed on them, except bookmarked ones, which lose only their typed count and typed
    // visits; every omnibox shortcut goes. One transaction per database.
    StoreOutcome removeTyped() const;
    // All browsing history goes: every visit and every table keyed on urls or visits, the urls
    // rows of addresses that are not bookmarked (the bookmarked ones keep no count or time),
    // then the history-derived files beside it. Downloads are left alone: they are a category of
    // their own.
    StoreOutcome removeVisited() const;

    // What removeTyped() would do, read without changing anything: each typed address ("typed
    // <address>"; a bookmarked one keeps its row, and its bookmark stays) and each omnibox
    // shortcut ("shortcut "<text>" → <address>"). Its outcome is that of removeTyped() on the
    // same files, up to a browser that takes a lock in between.
    TraceListing listTyped() const;
    // What removeVisited() would do: each address with history, the last added first (a
    // bookmarked one keeps its bookmark and loses its visits), then each file beside History
    // that goes, with its size.
    TraceListing listVisited() const;

  private:
    QString path(const char* name) const;
    // Starts the change of History, checks its layout and notes the bookmarked addresses in
    // temp.bookmarked; Changed when it may go on.
    StoreOutcome beginHistory(StoreDatabase& history) const;
    // Opens History to be read, checks its layout and reads the bookmarked addresses as JSON
    // text, as beginHistory() does for a change: an empty listing that may go on (Changed), or
    // why the store stays.
    TraceListing readHistory(StoreReading& history, QString& bookmarks) const;
    // The files derived from history that are there, as paths.
    QStringList companionFiles() const;

    QString m_profileFolder;
};
