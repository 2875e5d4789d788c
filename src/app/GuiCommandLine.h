#pragma once

#include <QString>

// What the window program's own command line asks for. Every command line hands a path over to
// the running copy, as it always has, with three exceptions: "--help" and "--version" alone,
// which print and end without a display, and a first argument "--", after which the rest is
// the path even when it starts with "-".
struct GuiCommandLine {
    enum class Kind { HandOver, Help, Version };

    Kind kind = Kind::HandOver;
    QString handedOver;  // the text handed over: the arguments joined by single blanks

    static GuiCommandLine parse(int argc, char** argv);
    static QString helpText();
    static QString versionText();
};
