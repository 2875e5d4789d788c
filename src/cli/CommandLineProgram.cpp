#include "cli/CommandLineProgram.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

#include "cli/CategoryNames.h"
#include "cli/CleanCommand.h"
#include "cli/CliArguments.h"
#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/SearchCommand.h"
#include "cli/ShredCommand.h"
#include "cli/TerminalProgress.h"
#include "desktop/LeftoverTemporaries.h"
#include "fs/NativePath.h"
#include "platform/ProgramTitle.h"

namespace {

using Command = CliRequest::Command;

int listCategories(bool json) {
    const QStringList names = CategoryNames::ofCheckBoxes();
    if (json) {
        std::fprintf(stdout, "[\"%s\"]\n", qPrintable(names.join(QStringLiteral("\", \""))));
    } else {
        for (const QString& name : names)
            std::fprintf(stdout, "%s\n", qPrintable(name));
    }
    return int(ExitStatus::Success);
}

}  // namespace

int runDorvaneCli(int argc, char** argv) {
    // Qt sees only the program's name: the arguments are the command's, read as the file
    // system's bytes so that any path can be named.
    int qtArgumentCount = 1;
    QCoreApplication application(qtArgumentCount, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvane-cli"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << NativePath::toText(argv[i]);

    const CliRequest request = CliArguments::parse(arguments);
    switch (request.command) {
        case Command::BadUsage:
            std::fprintf(stderr,
                         "dorvane-cli: %s\nTry 'dorvane-cli --help' for more information.\n",
                         request.usageError.toUtf8().constData());
            return int(ExitStatus::BadUsage);
        case Command::Help:
            std::fprintf(stdout, "%s", CliArguments::helpText().toUtf8().constData());
            return int(ExitStatus::Success);
        case Command::Version:
            std::fprintf(stdout, "dorvane-cli (%s) %s\n", qPrintable(programTitle()),
                         DORVANE_VERSION);
            return int(ExitStatus::Success);
        case Command::ListCategories:
            return listCategories(request.json);
        case Command::Clean:
        case Command::Shred:
        case Command::Search:
            break;
    }

    CliServices services(QProcessEnvironment::systemEnvironment());
    // What a killed save of the window or of an earlier command left; a save under way holds
    // its temporary file locked and keeps it.
    removeLeftoverTemporaryFiles(services.paths());
    TerminalProgress progress;
    CommandOutput output(request.json, progress);
    ExitStatus status = ExitStatus::Success;
    if (request.command == Command::Clean)
        status = CleanCommand(services, progress, output).run(request);
    else if (request.command == Command::Shred)
        status = ShredCommand(services, progress, output).run(request);
    else
        status = SearchCommand(services, progress, output).run(request);
    return int(status);
}
