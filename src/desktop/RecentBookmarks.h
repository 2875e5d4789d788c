#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The recent-document list of GTK and GLib (GtkRecentManager, GBookmarkFile), the XBEL file
// $XDG_DATA_HOME/recently-used.xbel: one <bookmark> element per document, with the programs
// that opened it. Removing bookmarks cuts their elements out of the text and leaves every other
// byte as the program wrote it, so that nothing GLib keeps there (groups, metadata of other
// owners, a newer GLib's additions) is lost or reformatted.
namespace RecentBookmarks {

struct Bookmark {
    QString href;
    // The programs that opened it: each bookmark:application's name attribute and the program
    // its exec attribute starts (the first word, without quotes or folder).
    QStringList applications;
};

// The bookmarks of an XBEL text in file order; nothing when the text is not a well-formed XBEL
// document (GLib would refuse it too).
std::optional<QList<Bookmark>> parse(const QByteArray& file);

// The text without the bookmarks that drop() picks; nothing when the text is not a well-formed
// XBEL document.
std::optional<QByteArray> without(const QByteArray& file,
                                  const std::function<bool(const Bookmark&)>& drop);

}  // namespace RecentBookmarks
