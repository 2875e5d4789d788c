#pragma once

#include <QString>

// The program's title: the window caption, the title of every message box that names no other,
// the name of the start-at-login entry and of the per-user settings, and what the desktop shows
// beside the program's own actions.
inline QString programTitle() {
    return QStringLiteral("Dorvane");
}
