#include "cli/CommandLineProgram.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

#include "cli/CategoryNames.h"
#include "cli/CleanCommand.h"
#include "cli/CliArguments.h"
#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/PasswordGate.h"
#include "cli/SearchCommand.h"
#include "cli/ShredCommand.h"
#include "cli/TerminalProgress.h"
#include "desktop/LeftoverTemporaries.h"
#include "fs/NativePath.h"
#include "platform/PlatformPaths.h"
#include "platform/ProgramLicence.h"
#include "platform/ProgramTitle.h"
#include "settings/PasswordStore.h"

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

QString commandName(Command command) {
    switch (command) {
        case Command::Clean:
            return QStringLiteral("clean");
        case Command::Shred:
            return QStringLiteral("shred");
        case Command::Search:
            return QStringLiteral("search");
        default:
            return {};
    }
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
            std::fprintf(stdout, "dorvane-cli (%s) %s\n%s\n", qPrintable(programTitle()),
                         DORVANE_VERSION, qPrintable(programLicenceNotice()));
            return int(ExitStatus::Success);
        case Command::ListCategories:
            return listCategories(request.json);
        case Command::Clean:
        case Command::Shred:
        case Command::Search:
            break;
    }

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    TerminalProgress progress;
    CommandOutput output(request.json, progress);
    // Asked before anything is opened, while Ctrl+C still ends the program.
    if (request.changesAnything()) {
        const PasswordStore passwords(PlatformPaths(environment).passwordFile());
        const QString refusal = PasswordGate::refusal(passwords, request.passwordFd);
        if (!refusal.isEmpty()) {
            output.problem(refusal);
            return int(output.finish({{QStringLiteral("command"), commandName(request.command)},
                                      {QStringLiteral("refused"), true}},
                                     QStringLiteral("Nothing done.")));
        }
    }
    CliServices services(environment);
    // What a killed save of the window or of an earlier command left; a save under way holds
    // its temporary file locked and keeps it.
    removeLeftoverTemporaryFiles(services.paths());
    ExitStatus status = ExitStatus::Success;
    if (request.command == Command::Clean)
        status = CleanCommand(services, progress, output).run(request);
    else if (request.command == Command::Shred)
        status = ShredCommand(services, progress, output).run(request);
    else
        status = SearchCommand(services, progress, output).run(request);
    return int(status);
}
