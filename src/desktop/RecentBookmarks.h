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
// owners, a newer GLib's additions) is lost or reformatted. A list may have grown to hundreds
// of megabytes: it is read from its bytes a piece at a time and never held decoded whole, so
// that removing bookmarks needs little more than the file and what is kept of it.
namespace RecentBookmarks {

// How much of the file the XML reader is given at a time.
constexpr qsizetype kPieceSize = 1 << 16;

struct Bookmark {
    QString href;
    // The programs that opened it: each bookmark:application's name attribute and the program
    // its exec attribute starts (the first word, without quotes or folder).
    QStringList applications;
};

// The bookmarks of an XBEL text in file order; nothing when the text is not a well-formed XBEL
// document (GLib would refuse it too).
std::optional<QList<Bookmark>> parse(const QByteArray& file, qsizetype pieceSize = kPieceSize);

// Hands each bookmark of an XBEL text to visitor in file order until it returns false; false
// when the text is not a well-formed XBEL document (as far as it was read: stopped early, the
// rest is not looked at). visitor may have seen bookmarks of a document that then proves damaged.
bool visit(const QByteArray& file, const std::function<bool(const Bookmark&)>& visitor,
           qsizetype pieceSize = kPieceSize);

// The text without the bookmarks that drop() picks; nothing when the text is not a well-formed
// XBEL document. drop() is asked as the bookmarks are read, so it may have been asked about some
// of a document that then proves damaged.
std::optional<QByteArray> without(const QByteArray& file,
                                  const std::function<bool(const Bookmark&)>& drop,
                                  qsizetype pieceSize = kPieceSize);

}  // namespace RecentBookmarks
