#include "cli/CliArguments.h"

#include <QCommandLineParser>

#include "cli/CategoryNames.h"

namespace CliArguments {
namespace {

using Command = CliRequest::Command;

CliRequest badUsage(const QString& error) {
    CliRequest request;
    request.command = Command::BadUsage;
    request.usageError = error;
    return request;
}

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Show the help."));
const QCommandLineOption kJson(QStringLiteral("json"),
                               QStringLiteral("One JSON document on standard output."));
const QCommandLineOption kPreview(QStringLiteral("preview"), QStringLiteral("Delete nothing."));
const QCommandLineOption kCategory(QStringLiteral("category"), QStringLiteral("A category."),
                                   QStringLiteral("name"));
const QCommandLineOption kListCategories(QStringLiteral("list-categories"),
                                         QStringLiteral("List the category names."));
const QCommandLineOption kKeepCookie(QStringLiteral("keep-cookie"),
                                     QStringLiteral("Keep the cookies of a host."),
                                     QStringLiteral("host"));
const QCommandLineOption kVerify(QStringLiteral("verify"),
                                 QStringLiteral("Read each file back after the last pass."));
const QCommandLineOption kClean(QStringLiteral("clean"), QStringLiteral("Shred what is found."));
const QCommandLineOption kPasswordFd(QStringLiteral("password-fd"),
                                     QStringLiteral("Read the password from a file descriptor."),
                                     QStringLiteral("N"));

// --password-fd N into the request; what is wrong with N, or nothing.
QString takePasswordFd(const QCommandLineParser& parser, CliRequest& request) {
    if (!parser.isSet(kPasswordFd))
        return {};
    const QString value = parser.value(kPasswordFd);
    bool ok = false;
    const int fd = value.toInt(&ok);
    if (!ok || fd < 0 || value.startsWith('+'))
        return QStringLiteral("--password-fd needs a file descriptor number: ") + value;
    request.passwordFd = fd;
    return {};
}

CliRequest parseClean(QCommandLineParser& parser, const QStringList& arguments) {
    parser.addOptions(
        {kHelp, kJson, kPreview, kCategory, kListCategories, kKeepCookie, kPasswordFd});
    if (!parser.parse(arguments))
        return badUsage(parser.errorText());
    if (parser.isSet(kHelp)) {
        CliRequest request;
        request.command = Command::Help;
        return request;
    }
    if (!parser.positionalArguments().isEmpty())
        return badUsage(QStringLiteral("clean takes no operand: ") +
                        parser.positionalArguments().constFirst());
    CliRequest request;
    request.json = parser.isSet(kJson);
    if (const QString error = takePasswordFd(parser, request); !error.isEmpty())
        return badUsage(error);
    if (parser.isSet(kListCategories)) {
        request.command = Command::ListCategories;
        return request;
    }
    request.command = Command::Clean;
    request.preview = parser.isSet(kPreview);
    request.categories = parser.values(kCategory);
    for (const QString& name : std::as_const(request.categories)) {
        if (!CategoryNames::step(name))
            return badUsage(QStringLiteral("no such category: ") + name +
                            QStringLiteral(" (see dorvane-cli clean --list-categories)"));
    }
    request.keptCookies = parser.values(kKeepCookie);
    return request;
}

CliRequest parseShred(QCommandLineParser& parser, const QStringList& arguments) {
    parser.addOptions({kHelp, kJson, kVerify, kPasswordFd});
    if (!parser.parse(arguments))
        return badUsage(parser.errorText());
    CliRequest request;
    if (parser.isSet(kHelp)) {
        request.command = Command::Help;
        return request;
    }
    request.command = Command::Shred;
    request.json = parser.isSet(kJson);
    request.verify = parser.isSet(kVerify);
    if (const QString error = takePasswordFd(parser, request); !error.isEmpty())
        return badUsage(error);
    request.paths = parser.positionalArguments();
    if (request.paths.isEmpty())
        return badUsage(QStringLiteral("shred needs at least one path"));
    // An empty operand names nothing; taken as the working folder it would shred all of it.
    if (request.paths.contains(QString()))
        return badUsage(QStringLiteral("shred: an empty path names no file"));
    return request;
}

CliRequest parseSearch(QCommandLineParser& parser, const QStringList& arguments) {
    parser.addOptions({kHelp, kJson, kClean, kVerify, kPasswordFd});
    if (!parser.parse(arguments))
        return badUsage(parser.errorText());
    CliRequest request;
    if (parser.isSet(kHelp)) {
        request.command = Command::Help;
        return request;
    }
    request.command = Command::Search;
    request.json = parser.isSet(kJson);
    request.cleanFound = parser.isSet(kClean);
    request.verify = parser.isSet(kVerify);
    if (const QString error = takePasswordFd(parser, request); !error.isEmpty())
        return badUsage(error);
    if (request.verify && !request.cleanFound)
        return badUsage(
            QStringLiteral("search --verify needs --clean: only shredded files are "
                           "read back"));
    for (const QString& pattern : parser.positionalArguments()) {
        if (!pattern.trimmed().isEmpty())
            request.patterns << pattern.trimmed();
    }
    if (request.patterns.isEmpty())
        return badUsage(QStringLiteral("search needs at least one pattern"));
    return request;
}

}  // namespace

CliRequest parse(const QStringList& arguments) {
    if (arguments.isEmpty())
        return badUsage(QStringLiteral("no command given"));
    const QString& command = arguments.constFirst();
    CliRequest request;
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        request.command = Command::Help;
        return request;
    }
    if (command == QLatin1String("--version")) {
        request.command = Command::Version;
        return request;
    }
    QCommandLineParser parser;
    // "-abc" is one unknown option, not three.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // QCommandLineParser::parse skips the first argument as the program's name.
    const QStringList rest = QStringList{command} + arguments.mid(1);
    if (command == QLatin1String("clean"))
        return parseClean(parser, rest);
    if (command == QLatin1String("shred"))
        return parseShred(parser, rest);
    if (command == QLatin1String("search"))
        return parseSearch(parser, rest);
    return badUsage(QStringLiteral("no such command: ") + command);
}

QString helpText() {
    static const char kText[] = R"help(Usage: dorvane-cli COMMAND [OPTION]... [OPERAND]...

Dorvane without its window: the clean run and its preview, the shredder and the file search,
over the same settings as the window (pm.ini, SearchPattern.txt and the key store in the
program folder). It asks nothing but the password, when one is set, and never offers to
restart the computer.

Commands:
  clean [--preview] [--category NAME]... [--keep-cookie HOST]... [--password-fd N] [--json]
      Runs the clean run's categories in the run's order: without --category, those ticked
      in pm.ini, then the pattern sweep (as the window's run does); with --category, only
      the named ones (the sweep is named pattern-sweep). --preview deletes nothing and lists,
      per category, every item that would go, with counts and sizes, and every item that
      would have to stay, with the reason (its browser is running, a kept cookie, a file you
      may not write). A clean right after a preview deletes what the preview listed as going
      and nothing else. The browser categories name the profile folder (~/... in the home
      folder) before each entry: typed-urls each typed address, omnibox shortcut and text
      typed into Firefox's address bar; visited-history each address whose history goes and
      each file made from it; auto-complete each saved form entry and each setting that
      switches suggestions off. A bookmarked address keeps its bookmark and says so; a
      running browser's profile stays, but for Firefox's user.js, which is written while
      Firefox runs.
      --keep-cookie HOST keeps the cookies of HOST and of its subdomains; the window's own
      keep list lives only in the window and is not read.
  clean --list-categories
      Prints the category names, one for each check box of the window, in run order.
  shred [--verify] [--password-fd N] PATH...
      Destroys each file (fifteen passes, each flushed, then a random name, then the
      delete); a folder stands for every file in its tree, . for the working folder's. No
      symbolic link is followed, a named one neither (with a slash after it or not): the
      link itself is removed ("link removed; what it points to was not touched"). A pipe,
      a socket, a device, and a file that cannot be overwritten (another user's, an
      immutable one, one on a read-only file system) stay where they are, and the line says
      why; a path where nothing is says "does not exist"; an empty path is bad usage.
      Each file's line says what became of it (shredded, removed, kept, missing), and the
      report at the end counts the files overwritten in place, those overwritten where old
      copies may survive (a copy-on-write file system, an SSD, tmpfs, a network share, a
      shared or journalled block: the reason is given) and those not overwritten at all
      (another name of the same file, another user's file, ...). --verify reads each file
      back from the device after its last pass, past the page cache, and compares it with
      that pass.
  search PATTERN... [--clean [--verify]] [--password-fd N]
      Lists every file below the top-level folders of the drives whose name matches one of
      the patterns (* and ? wildcards, case ignored). --clean shreds each one as it is
      found, with the report of shred; --verify as for shred.

Options:
  --json       One JSON document on standard output instead of the text; progress and
               messages still go to standard error.
  --password-fd N
               Reads the password from file descriptor N (its first line) instead of asking
               on the terminal.
  -h, --help   This help.
  --version    The version.

With a password set in the window, clean, shred and search --clean need it: they ask for
it on the terminal without echo, or read it from --password-fd N; never from an argument or
the environment. Without a terminal and without --password-fd, or with a wrong password, they
refuse, do nothing and exit with 1; a damaged password file refuses too. clean --preview,
clean --list-categories and search without --clean change nothing and need no password.

Progress shows on standard error as a bar with counts when standard error is a terminal,
and a summary line ends every command. Ctrl+C (SIGINT) or SIGTERM stops after the file or
entry under way.

clean, shred and search --clean refuse to run while the window is cleaning, shredding or
cleaning a search's results (the lock file dorvane-busy.lock in the runtime folder tells);
a window that is merely open does not stop them.

Exit status:
  0  everything asked for was done; files whose old copies may survive on their storage
     are listed as warnings, not as failures
  1  something could not be done (each listed on standard error and in the JSON): a file
     not destroyed, a path that does not exist, a read-back that failed, a store left
     alone, the clipboard (only the window can empty it); or the window was busy, the
     password was not given or wrong, a value of pm.ini could not be read (named with its
     file, key and expected form; a clean by the ticked boxes then refuses when the boxes
     could not all be read), or a signal stopped the work
  2  bad usage (an empty path among them)

Environment:
  DORVANE_HOME     the program folder (default $XDG_CONFIG_HOME/dorvane)
  DORVANE_DRIVES   colon-separated folders that stand for the drives of the sweep and the
                   search (default: the mounted volumes a file manager shows)
  XDG_RUNTIME_DIR  where the busy lock is

Examples:
  dorvane-cli clean --preview
  dorvane-cli clean --category cache --category cookies --keep-cookie example.org
  dorvane-cli clean --json | jq '.problems'
  dorvane-cli shred ~/old-statement.pdf ~/Private
  DORVANE_DRIVES=/home/me dorvane-cli search '*.tmp' '~*' --clean
  secret-tool lookup app dorvane | dorvane-cli shred --password-fd 0 ~/old-statement.pdf
)help";
    return QString::fromUtf8(kText);
}

}  // namespace CliArguments
