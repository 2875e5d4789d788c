#pragma once

#include <QByteArray>
#include <QString>

// A file in which a desktop program keeps a list of what the user did (a run history, a
// clipboard history). Such a file is read and changed only where it lies itself: a symbolic link
// in its place is refused, whatever it points at, so that nothing out of the user's own folders
// is read or replaced through it. Changes replace the file atomically, so the program that owns
// it finds either the old list or the new one whole.
namespace UserStateFile {

struct Content {
    enum class State {
        Read,     // bytes hold the whole file
        Missing,  // nothing at the path: the program keeps no such list
        Refused,  // something is there that must not or could not be read; error says why
    };
    State state = State::Missing;
    QByteArray bytes;
    QString error;
};

Content read(const QString& path);

// Replaces the file with bytes; false with *error when the old file was left as it was.
bool replace(const QString& path, const QByteArray& bytes, QString* error);

// Removes the file (a link in its place is removed, never what it points at); a missing file
// counts as removed.
bool remove(const QString& path, QString* error);

// Whether bytes are text a program writing UTF-8 could have written: valid UTF-8 without NUL.
// A file that is not is taken as damaged and left alone.
bool isText(const QByteArray& bytes);

}  // namespace UserStateFile
