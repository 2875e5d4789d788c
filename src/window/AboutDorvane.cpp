#include "window/AboutDorvane.h"

#include "desktop/Autostart.h"
#include "platform/PlatformPaths.h"
#include "platform/ProgramTitle.h"

namespace AboutDorvane {

QString title() {
    return QStringLiteral("About ") + programTitle();
}

QString text(const PlatformPaths& paths) {
    // No licence has been chosen for the program yet, so none is named here.
    return programTitle() + QLatin1Char(' ') + QStringLiteral(DORVANE_VERSION) +
           QStringLiteral(
               "\nCleans the traces of your computer's use, shreds files and blocks "
               "pop-up windows.\n\nCopyright The Dorvane developers.\n\n") +
           QStringLiteral("Program folder: ") + paths.programFolder() +
           QStringLiteral("\nPassword file: ") + paths.passwordFile() +
           QStringLiteral("\nStart at login: ") +
           XdgAutostart(paths.autostartFolder(), QString()).entryPath();
}

}  // namespace AboutDorvane
