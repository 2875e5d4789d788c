#pragma once

#include <QString>

// The program's title: the window caption, the title of every message box that names no other,
// the name of the start-at-login entry and of the per-user settings, and what the desktop shows
// beside the program's own actions.
inline QString programTitle() {
    return QStringLiteral("Dorvane");
}

// The program's name among the desktop's applications: its desktop entry, its icon, its
// window's application id, its metadata and its D-Bus service.
inline QString applicationId() {
    return QStringLiteral("io.dorvane.Dorvane");
}

// What the desktop entries say the program does.
inline QString programComment() {
    return QStringLiteral(
        "Clean the traces of your computer's use, shred files and block pop-up windows");
}
