#include <cstdio>

#include "app/Application.h"
#include "app/GuiCommandLine.h"

int main(int argc, char** argv) {
    // The command line is taken before Qt sees it: a path that starts with "-" is still a path,
    // and none of Qt's own options is honoured.
    const GuiCommandLine commandLine = GuiCommandLine::parse(argc, argv);
    switch (commandLine.kind) {
        case GuiCommandLine::Kind::Help:
            std::fputs(GuiCommandLine::helpText().toUtf8().constData(), stdout);
            return 0;
        case GuiCommandLine::Kind::Version:
            std::fputs(GuiCommandLine::versionText().toUtf8().constData(), stdout);
            return 0;
        case GuiCommandLine::Kind::HandOver:
            break;
    }
    return runDorvane(commandLine.handedOver, argv[0]);
}
