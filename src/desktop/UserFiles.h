#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files other programs keep in the user's folders (a recent-document list, a player's
// settings), reached below one of the user's base folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME...)
// without following a symbolic link at or below it: a link there may point anywhere, and what
// the program cleans must be the user's own file, not the target of a link someone planted.
// Changed files are replaced atomically; removed files are unlinked, a link never followed.
namespace UserFiles {

struct Content {
    enum class State {
        Read,     // bytes hold the whole file
        Missing,  // nothing at the path, or a folder on the way is missing
        Refused,  // a symbolic link or something other than a regular file is in the way
        Failed,   // the file or a folder on the way could not be read
    };
    State state = State::Missing;
    QByteArray bytes;
    QString error;  // why it was refused or failed, naming the path

    bool isRead() const { return state == State::Read; }
};

// Reads base/relative whole.
Content read(const QString& base, const QString& relative);

// What read() would find, without reading: Read when there is a regular file to read.
Content::State presence(const QString& base, const QString& relative);

// Replaces base/relative with bytes, after checking that no link stands at or below base on the
// way; false with *error set when it did not (the file is then as it was).
bool replace(const QString& base, const QString& relative, const QByteArray& bytes, QString* error);

// Removes the file base/relative (a link there is removed itself, never its target); true also
// when it was already gone.
bool remove(const QString& base, const QString& relative, QString* error);

struct Listing {
    Content::State state = Content::State::Missing;  // of the folder
    QStringList names;
    QString error;
};

// The names of the regular files in the folder base/relative whose names end with suffix, in
// name order.
Listing list(const QString& base, const QString& relative, const QString& suffix);

}  // namespace UserFiles
