#pragma once

#include <QByteArray>
#include <QString>

// What reading one of the program's own files gave.
struct RegularFileContent {
    enum class State {
        Read,        // bytes hold the whole file
        Missing,     // nothing is at the path (a dangling symbolic link counts as nothing)
        Unreadable,  // something is there but was not read; error says why
    };
    State state = State::Missing;
    QByteArray bytes;
    // The system's description of the failure ("No such file or directory", "Permission
    // denied"), or a sentence naming the path when it is no regular file.
    QString error;

    bool isRead() const { return state == State::Read; }
};

// Reads the regular file at path whole, following a symbolic link as any program would. It never
// blocks and never opens anything but a regular file: a pipe, socket, device or folder in the
// file's place is refused untouched, so a FIFO left at the path cannot hang the program and a
// tape or terminal device is never opened.
RegularFileContent readRegularFile(const QString& path);
