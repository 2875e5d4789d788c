#pragma once

#include <QString>

#include "desktop/RecentBookmarks.h"

// GTK's recent-document list, $XDG_DATA_HOME/recently-used.xbel, as one file to read and to
// take bookmarks out of. A damaged file (not XBEL, not UTF-8), a link or anything but a regular
// file at its place is never written.
class RecentlyUsedFile {
  public:
    enum class State { Missing, Read, Damaged };

    explicit RecentlyUsedFile(const QString& dataHome);

    // The bookmarks in file order. Damaged: *error says why, *bookmarks stays empty.
    State read(QList<RecentBookmarks::Bookmark>* bookmarks, QString* error) const;
    // Hands the bookmarks to visitor in file order until it returns false, keeping none of them.
    // Read also when visitor stopped before the end; Damaged: *error says why, and visitor may
    // have seen bookmarks before the damage.
    State visit(const std::function<bool(const RecentBookmarks::Bookmark&)>& visitor,
                QString* error) const;
    // Whether there is a file, without reading it: Missing, Damaged (a link or anything but a
    // regular file at its place, or one that cannot be opened) or Read (one to read).
    State presence() const;
    // Takes out the bookmarks drop picks, keeping every other byte; true when it did or there
    // was nothing to take out (also when the file is missing), false with *error when the file
    // is damaged or could not be replaced (it is then as it was).
    bool removeWhere(const std::function<bool(const RecentBookmarks::Bookmark&)>& drop,
                     QString* error) const;

    static constexpr const char* kFileName = "recently-used.xbel";

  private:
    QString m_dataHome;
};
