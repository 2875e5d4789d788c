#pragma once

#include <QString>

// The licence the program is published under, as the About box and both programs' --version
// name it; SPDX form in the package metadata.
inline QString programLicence() {
    return QStringLiteral("GPL-3.0-or-later");
}

inline QString programLicenceNotice() {
    return QStringLiteral(
        "Licence: GNU General Public License, version 3 or any later version "
        "(GPL-3.0-or-later).\nThis is free software: you are free to change and redistribute it. "
        "There is NO WARRANTY, to the extent permitted by law.");
}
