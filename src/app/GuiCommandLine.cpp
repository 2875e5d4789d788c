#include "app/GuiCommandLine.h"

#include <QStringList>
#include <cstring>

#include "fs/NativePath.h"
#include "platform/ProgramLicence.h"
#include "platform/ProgramTitle.h"

GuiCommandLine GuiCommandLine::parse(int argc, char** argv) {
    GuiCommandLine commandLine;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        commandLine.kind = Kind::Help;
        return commandLine;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        commandLine.kind = Kind::Version;
        return commandLine;
    }
    const int first = argc >= 2 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    QStringList arguments;
    for (int i = first; i < argc; ++i)
        arguments << NativePath::toText(argv[i]);
    commandLine.handedOver = arguments.join(QLatin1Char(' '));
    return commandLine;
}

QString GuiCommandLine::helpText() {
    return QStringLiteral(
        "Usage: dorvane [PATH]\n"
        "       dorvane -- PATH\n"
        "\n"
        "Starts Dorvane's window, or hands PATH to the copy that already runs. PATH is every\n"
        "argument joined by single blanks, so an unquoted path with blanks stays one path; it\n"
        "goes onto the secure delete list (a folder stands for every file in its tree), and\n"
        "nothing is destroyed before you click \"Delete Now\". A path that starts with \"-\" is\n"
        "still a path; after \"--\" even \"--help\" is one.\n"
        "\n"
        "  --help       This text.\n"
        "  --version    The version and the licence.\n"
        "\n"
        "The command line for scripts, without a window, is dorvane-cli (see dorvane-cli "
        "--help).\n");
}

QString GuiCommandLine::versionText() {
    return QStringLiteral("dorvane (%1) %2\n%3\n")
        .arg(programTitle(), QStringLiteral(DORVANE_VERSION), programLicenceNotice());
}
