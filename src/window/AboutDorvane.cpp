#include "window/AboutDorvane.h"

#include "desktop/Autostart.h"
#include "platform/PlatformPaths.h"
#include "platform/ProgramLicence.h"
#include "platform/ProgramTitle.h"

namespace AboutDorvane {

QString title() {
    return QStringLiteral("About ") + programTitle();
}

QString text(const PlatformPaths& paths) {
    return programTitle() + QLatin1Char(' ') + QStringLiteral(DORVANE_VERSION) +
           QStringLiteral(
               "\nCleans the traces of your computer's use, shreds files and blocks "
               "pop-up windows.\n\nCopyright The Dorvane developers.\n") +
           programLicenceNotice() + QStringLiteral("\n\n") + QStringLiteral("Program folder: ") +
           paths.programFolder() + QStringLiteral("\nPassword file: ") + paths.passwordFile() +
           QStringLiteral("\nStart at login: ") +
           XdgAutostart(paths.autostartFolder(), QString()).entryPath();
}

}  // namespace AboutDorvane
