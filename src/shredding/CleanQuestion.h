#pragma once

#include <QString>

// Asked before anything is cleaned: before a clean run and before the files a search found are
// destroyed. Any answer but Yes cleans nothing.
inline QString cleanQuestion() {
    return QStringLiteral(
        "You are about to clean all your privacy related files.\r\n"
        "Please ensure that all instances of Internet Explorer, Media Player and other "
        "applications are closed.\r\n"
        "Press Yes to continue?");
}
