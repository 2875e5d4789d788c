#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "RawProcess.h"
#include "TestWorld.h"
#include "desktop/FileManagerActions.h"
#include "desktop/KdeServiceMenus.h"
#include "desktop/NautilusScripts.h"
#include "desktop/PosixShellText.h"
#include "desktop/ThunarActions.h"
#include "fs/NativePath.h"

namespace {

// A program that notes every start in a file of its own beside itself (copies started at once
// would mix their writes in one file): its argument count, then each argument, each ended by a
// zero byte, so that any bytes in an argument come back as they were.
QString makeRecordingProgram(const TestWorld& world, const QString& relative) {
    world.writeFile(
        relative,
        "#!/bin/sh\n"
        "{ printf '%s\\000' \"$#\"; for a in \"$@\"; do printf '%s\\000' \"$a\"; done; }"
        " > \"$0.args.$$\"\n");
    QFile::setPermissions(world.path(relative),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return world.path(relative);
}

using Starts = QList<QList<QByteArray>>;

// The starts recorded so far, each as its arguments.
Starts recordedStarts(const QString& program) {
    const QFileInfo programFile(program);
    Starts starts;
    for (const QFileInfo& record :
         QDir(programFile.path())
             .entryInfoList({programFile.fileName() + ".args.*"}, QDir::Files, QDir::Name)) {
        QFile file(record.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QList<QByteArray> fields = file.readAll().split('\0');
        fields.removeLast();  // after the last zero byte
        if (fields.isEmpty())
            continue;
        const int count = fields.takeFirst().toInt();
        starts << fields.mid(0, count);
    }
    return starts;
}

void forgetStarts(const QString& program) {
    const QFileInfo programFile(program);
    QDir folder(programFile.path());
    for (const QString& record :
         folder.entryList({programFile.fileName() + ".args.*"}, QDir::Files))
        folder.remove(record);
}

// A local path as Nautilus (GIO) writes it in an address: every byte escaped but for letters,
// digits and the few marks a path may hold as they are.
QByteArray fileUri(const QByteArray& path) {
    QByteArray uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 && byte < 0x80)
            uri += c;
        else if (QByteArray("-._~/!$&'()*+,:=@").contains(c))
            uri += c;
        else
            uri += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    return uri;
}

// Creates an empty file whose name is any bytes.
bool createFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

ShellVerb verbFor(const QString& program, ShellVerb::Target target = ShellVerb::Target::Files) {
    return {target == ShellVerb::Target::Files ? "Permanently delete this file"
                                               : "Permanently Delete Files",
            target,
            {{program, false}, {QString(), true}}};
}

// A desktop entry file as groups of keys.
QHash<QString, QString> readDesktopEntry(const QString& path) {
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QString group;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('['))
            group = line.mid(1).chopped(1);
        else if (line.contains('='))
            keys.insert(group + '/' + line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

// An Exec value as a launcher reads it: string escapes, then quoting, then field codes.
QStringList execArguments(const QString& value, const QString& path) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes && c == '\\' && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if (c == ' ' && !inQuotes) {
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else if (c == '%' && i + 1 < unescaped.size()) {
            const QChar code = unescaped[++i];
            current += code == 'f' ? path : code == '%' ? QString("%") : QString();
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        arguments << current;
    return arguments;
}

// The elements of every action of a uca.xml, by name, in order.
QList<QHash<QString, QString>> readActions(const QByteArray& text) {
    QList<QHash<QString, QString>> actions;
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement())
        return actions;
    while (reader.readNextStartElement()) {
        QHash<QString, QString> action;
        while (reader.readNextStartElement()) {
            const QString name = reader.name().toString();
            action.insert(name, reader.readElementText());
        }
        actions << action;
    }
    return actions;
}

const QByteArray kUserActions =
    "<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal &amp; more</name>\n"
    "\t<unique-id>1600000000000000-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action</description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "</actions>\n";

}  // namespace

class TestFileManagerActions : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void entriesRunTheProgramWithThePathAsOneArgument_data() {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QByteArray>("clicked");
        QTest::newRow("blanks") << "Dorvane Tools" << QByteArray("My Files/a b.txt");
        QTest::newRow("quotes, percent, dollar")
            << "it's 100% \"odd\"" << QByteArray("x/$HOME `id` %f.txt");
        QTest::newRow("a line feed and a parent folder") << "bin" << QByteArray("invoice.pdf\n..");
        QTest::newRow("a line feed at the end") << "bin" << QByteArray("name\n");
        QTest::newRow("a carriage return") << "bin" << QByteArray("a\r..");
        QTest::newRow("a leading dash") << "bin" << QByteArray("-rf");
        QTest::newRow("quotes") << "bin" << QByteArray("it's \"quoted\"");
        QTest::newRow("command substitution") << "bin" << QByteArray("$(touch pwned)");
        QTest::newRow("backticks") << "bin" << QByteArray("`touch pwned`");
        QTest::newRow("percent signs") << "bin" << QByteArray("100% %f %%20 %U.txt");
        QTest::newRow("backslashes") << "bin" << QByteArray("a\\n\\101\\");
        QTest::newRow("not UTF-8") << "bin" << QByteArray("a\xff\xc3(.txt");
    }
    void entriesRunTheProgramWithThePathAsOneArgument() {
        QFETCH(QString, programFolder);
        QFETCH(QByteArray, clicked);
        TestWorld world;
        QVERIFY(QDir().mkpath(world.path("files/My Files")) &&
                QDir().mkpath(world.path("files/x")));
        const QByteArray path = QFile::encodeName(world.path("files/")) + clicked;
        QVERIFY(createFile(path));
        // The temporary world cannot remove a name that is not UTF-8 itself.
        const auto removeName = qScopeGuard([&] { ::unlink(path.constData()); });
        // A neighbour, which must never be started for.
        world.writeFile("files/neighbour", "x");
        const QString pathText = NativePath::toText(path);
        const Starts once = {{path}};

        // Nautilus: the chosen items as addresses, one a line, with other kinds of address
        // among them; run by hand, the paths are the arguments, made absolute here.
        const QString nautilusProgram = makeRecordingProgram(world, programFolder + "/nautilus");
        NautilusScripts nautilus(world.path("data/nautilus/scripts"));
        QVERIFY(nautilus.publish(verbFor(nautilusProgram)));
        const QByteArray script =
            QFile::encodeName(world.path("data/nautilus/scripts/Permanently delete this file"));
        QVERIFY(QFileInfo(QFile::decodeName(script)).isExecutable());
        QProcessEnvironment environment = world.environment();
        environment.insert(
            "NAUTILUS_SCRIPT_SELECTED_URIS",
            QString::fromLatin1("trash:///a\n" + fileUri(path) + "\nsftp://host/b\n"));
        environment.insert("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", pathText + "\n");
        QCOMPARE(runWithEverythingItStarts({script, clicked}, environment, world.path("files")), 0);
        QCOMPARE(recordedStarts(nautilusProgram), once);
        forgetStarts(nautilusProgram);
        QCOMPARE(
            runWithEverythingItStarts({script, clicked}, world.environment(), world.path("files")),
            0);
        QCOMPARE(recordedStarts(nautilusProgram), once);

        // Dolphin: the service menu's Exec line with %f.
        const QString kdeProgram = makeRecordingProgram(world, programFolder + "/kde");
        KdeServiceMenus kde(world.path("data/kio/servicemenus"));
        QVERIFY(kde.publish(verbFor(kdeProgram)));
        const QString menu =
            world.path("data/kio/servicemenus/dorvane-permanently-delete-this-file.desktop");
        QVERIFY(QFileInfo(menu).isExecutable());
        const QStringList command =
            execArguments(readDesktopEntry(menu).value("Desktop Action dorvane/Exec"), pathText);
        QCOMPARE(command, QStringList({kdeProgram, pathText}));
        QList<QByteArray> commandBytes;
        for (const QString& argument : command)
            commandBytes << NativePath::toBytes(argument);
        QCOMPARE(runWithEverythingItStarts(commandBytes, world.environment()), 0);
        QCOMPARE(recordedStarts(kdeProgram), once);

        // Thunar: the command through the shell, %f a quoted path.
        const QString thunarProgram = makeRecordingProgram(world, programFolder + "/thunar");
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), {});
        QVERIFY(thunar.publish(verbFor(thunarProgram)));
        const auto actions = readActions(world.readFile("config/Thunar/uca.xml"));
        QCOMPARE(actions.size(), 1);
        QString line = actions[0].value("command");
        line.replace("%f", PosixShellText::quote(pathText).replace('%', "%%")).replace("%%", "%");
        QCOMPARE(runWithEverythingItStarts({"/bin/sh", "-c", NativePath::toBytes(line)},
                                           world.environment()),
                 0);
        QCOMPARE(recordedStarts(thunarProgram), once);

        // Nothing the name holds was run.
        QVERIFY(!QFile::exists(world.path("files/pwned")) && !QFile::exists(world.path("pwned")));
    }

    void nautilusTakesEveryChosenLocalItemAndNothingElse() {
        TestWorld world;
        const QString program = makeRecordingProgram(world, "bin/nautilus");
        NautilusScripts nautilus(world.path("data/nautilus/scripts"));
        QVERIFY(nautilus.publish(verbFor(program)));
        const QByteArray folder = QFile::encodeName(world.path("files"));
        const QByteArray uris = fileUri(folder + "/one") + '\n' + fileUri(folder) + '\n' +
                                // An escaped slash or zero byte is no name; nor is a cut escape.
                                fileUri(folder) + "/a%2F..%2F..\n" + fileUri(folder) + "/b%00\n" +
                                fileUri(folder) + "/c%4\n" + fileUri(folder) + "/d%zz\n" +
                                // Another host, another scheme, a relative address.
                                "file://elsewhere" + folder + "\nsmb://host/share\nfiles/one\n";
        QProcessEnvironment environment = world.environment();
        environment.insert("NAUTILUS_SCRIPT_SELECTED_URIS", QString::fromLatin1(uris));
        QCOMPARE(
            runWithEverythingItStarts({QFile::encodeName(world.path(
                                          "data/nautilus/scripts/Permanently delete this file"))},
                                      environment),
            0);
        Starts starts = recordedStarts(program);
        std::sort(starts.begin(), starts.end());
        QCOMPARE(starts, Starts({{folder}, {folder + "/one"}}));
    }

    void entriesAreOfferedOnFilesOrOnFolders() {
        TestWorld world;
        KdeServiceMenus kde(world.path("data/kio/servicemenus"));
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), {});
        for (const ShellVerb& verb :
             {verbFor("/usr/bin/dv"), verbFor("/usr/bin/dv", ShellVerb::Target::Folders)}) {
            QVERIFY(kde.publish(verb));
            QVERIFY(thunar.publish(verb));
        }
        const auto files = readDesktopEntry(
            world.path("data/kio/servicemenus/dorvane-permanently-delete-this-file.desktop"));
        const auto folders = readDesktopEntry(
            world.path("data/kio/servicemenus/dorvane-permanently-delete-files-folders.desktop"));
        QCOMPARE(files.value("Desktop Entry/MimeType"), QString("all/allfiles;"));
        QCOMPARE(folders.value("Desktop Entry/MimeType"), QString("inode/directory;"));
        for (const auto& menu : {files, folders}) {
            QCOMPARE(menu.value("Desktop Entry/Type"), QString("Service"));
            QCOMPARE(menu.value("Desktop Entry/Actions"), QString("dorvane;"));
            QCOMPARE(menu.value("Desktop Entry/X-KDE-Protocols"), QString("file"));
        }
        QCOMPARE(folders.value("Desktop Action dorvane/Name"), QString("Permanently Delete Files"));

        const auto actions = readActions(world.readFile("config/Thunar/uca.xml"));
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].value("name"), QString("Permanently delete this file"));
        QVERIFY(actions[0].contains("other-files") && !actions[0].contains("directories"));
        QCOMPARE(actions[1].value("name"), QString("Permanently Delete Files"));
        QVERIFY(actions[1].contains("directories") && !actions[1].contains("other-files"));
        QCOMPARE(actions[1].value("patterns"), QString("*"));
    }

    void thunarKeepsTheUsersActionsAndAddsOursOnce_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("as Thunar writes it") << kUserActions;
        QTest::newRow("with a byte order mark") << "\xEF\xBB\xBF" + kUserActions;
        QTest::newRow("a standard declaration")
            << QByteArray(kUserActions)
                   .replace("encoding=\"UTF-8\" version=\"1.0\"",
                            "version=\"1.0\" encoding=\"UTF-8\"");
    }
    void thunarKeepsTheUsersActionsAndAddsOursOnce() {
        QFETCH(QByteArray, text);
        TestWorld world;
        world.writeFile("config/Thunar/uca.xml", text);
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), {});
        QVERIFY(thunar.publish(verbFor("/usr/bin/dv")));
        const QByteArray once = world.readFile("config/Thunar/uca.xml");
        QVERIFY(once.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>"));
        QVERIFY(thunar.publish(verbFor("/usr/bin/dv")));
        QCOMPARE(world.readFile("config/Thunar/uca.xml"), once);

        const auto actions = readActions(once);
        QCOMPARE(actions.size(), 2);
        const QHash<QString, QString> theirs{
            {"icon", "utilities-terminal"},
            {"name", "Open Terminal & more"},
            {"unique-id", "1600000000000000-1"},
            {"command", "exo-open --working-directory %f --launch TerminalEmulator"},
            {"description", "Example for a custom action"},
            {"patterns", "*"},
            {"startup-notify", ""},
            {"directories", ""}};
        QCOMPARE(actions[0], theirs);
        QCOMPARE(actions[1].value("unique-id"), QString("dorvane-permanently-delete-this-file"));
    }

    void thunarBringsOurActionUpToDateInItsPlace() {
        TestWorld world;
        QByteArray text = kUserActions;
        const QByteArray ours =
            "<action><name>old</name><unique-id>dorvane-permanently-delete-this-file</unique-id>"
            "<command>/old/dv %f</command></action>\n";
        text.replace("<action>", ours + "<action>");
        text.replace("</actions>", ours + "</actions>");
        world.writeFile("config/Thunar/uca.xml", text);
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), {});
        QVERIFY(thunar.publish(verbFor("/new/dv")));
        const auto actions = readActions(world.readFile("config/Thunar/uca.xml"));
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].value("command"), QString("'/new/dv' %f"));
        QCOMPARE(actions[1].value("unique-id"), QString("1600000000000000-1"));
    }

    void thunarLeavesAFileItCannotTrustAlone_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not XML") << QByteArray("<actions><action></actions>");
        QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?><other/>");
    }
    void thunarLeavesAFileItCannotTrustAlone() {
        QFETCH(QByteArray, text);
        TestWorld world;
        world.writeFile("config/Thunar/uca.xml", text);
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), {});
        QVERIFY(!thunar.publish(verbFor("/usr/bin/dv")));
        QCOMPARE(world.readFile("config/Thunar/uca.xml"), text);
    }

    void thunarWritesThroughALinkToTheUsersOwnFile() {
        // As dotfile managers keep it: the file elsewhere, a relative link in its place.
        TestWorld world;
        world.writeFile("dotfiles/thunar/uca.xml", kUserActions);
        QVERIFY(QFile::setPermissions(world.path("dotfiles/thunar/uca.xml"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QDir().mkpath(world.path("config/Thunar")));
        const QString link = world.path("config/Thunar/uca.xml");
        QVERIFY(QFile::link("../../dotfiles/thunar/uca.xml", link));
        ThunarActions thunar(link, {});
        QVERIFY(thunar.publish(verbFor("/usr/bin/dv")));

        QCOMPARE(QFileInfo(link).symLinkTarget(), world.path("dotfiles/thunar/uca.xml"));
        const auto actions = readActions(world.readFile("dotfiles/thunar/uca.xml"));
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].value("unique-id"), QString("1600000000000000-1"));
        QCOMPARE(actions[1].value("unique-id"), QString("dorvane-permanently-delete-this-file"));
        QCOMPARE(QFileInfo(world.path("dotfiles/thunar/uca.xml")).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // Nothing left beside either of them.
        QCOMPARE(QDir(world.path("dotfiles/thunar")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"uca.xml"});
        QCOMPARE(
            QDir(world.path("config/Thunar"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"uca.xml"});
        // Up to date: a second time changes nothing.
        const QByteArray once = world.readFile("dotfiles/thunar/uca.xml");
        QVERIFY(thunar.publish(verbFor("/usr/bin/dv")));
        QCOMPARE(world.readFile("dotfiles/thunar/uca.xml"), once);
    }

    void thunarRefusesAnyOtherLink_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("to nothing") << "missing/uca.xml";
        QTest::newRow("to a folder") << "folder";
        QTest::newRow("to a pipe") << "pipe";
        QTest::newRow("to a file of another user") << "foreign/uca.xml";
    }
    void thunarRefusesAnyOtherLink() {
        QFETCH(QString, target);
        TestWorld world;
        world.writeFile("foreign/uca.xml", kUserActions);
        QVERIFY(QDir().mkpath(world.path("folder")) && QDir().mkpath(world.path("config/Thunar")));
        QVERIFY(::mkfifo(QFile::encodeName(world.path("pipe")).constData(), 0600) == 0);
        if (target.startsWith("foreign") &&
            ::chown(QFile::encodeName(world.path(target)).constData(), 65534, 65534) != 0)
            QSKIP("Giving a file to another user needs root; run as root to test this case.");
        const QString link = world.path("config/Thunar/uca.xml");
        QVERIFY(QFile::link(world.path(target), link));
        ThunarActions thunar(link, {world.path("foreign/uca.xml")});
        QVERIFY(!thunar.publish(verbFor("/usr/bin/dv")));
        QCOMPARE(QFileInfo(link).symLinkTarget(), world.path(target));
        QCOMPARE(world.readFile("foreign/uca.xml"), kUserActions);
        QVERIFY(!QFile::exists(world.path("missing")));
    }

    void thunarStartsFromTheSystemsActions() {
        TestWorld world;
        world.writeFile("xdg/Thunar/uca.xml", kUserActions);
        const QStringList defaults{world.path("missing/Thunar/uca.xml"),
                                   world.path("xdg/Thunar/uca.xml")};
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), defaults);
        QVERIFY(thunar.publish(verbFor("/usr/bin/dv")));
        const auto actions = readActions(world.readFile("config/Thunar/uca.xml"));
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].value("name"), QString("Open Terminal & more"));
        QCOMPARE(world.readFile("xdg/Thunar/uca.xml"), kUserActions);
    }

    void ourOwnFilesReplaceALinkInsteadOfWritingThroughIt() {
        TestWorld world;
        world.writeFile("elsewhere/target", "keep");
        QDir().mkpath(world.path("data/nautilus/scripts"));
        const QString script = world.path("data/nautilus/scripts/Permanently delete this file");
        QVERIFY(QFile::link(world.path("elsewhere/target"), script));
        NautilusScripts nautilus(world.path("data/nautilus/scripts"));
        QVERIFY(nautilus.publish(verbFor("/usr/bin/dv")));
        QVERIFY(!QFileInfo(script).isSymLink());
        QCOMPARE(world.readFile("elsewhere/target"), QByteArray("keep"));
    }

    void installedFileManagersAreFoundOnThePath() {
        TestWorld world;
        makeRecordingProgram(world, "bin/thunar");
        makeRecordingProgram(world, "bin/nautilus");
        world.writeFile("bin/dolphin", "not executable");
        QProcessEnvironment environment;
        environment.insert("PATH", world.path("bin") + ":relative/bin");
        QCOMPARE(FileManagerActions::installed(environment),
                 FileManagerActions::FileManagers(FileManagerActions::Thunar |
                                                  FileManagerActions::Nautilus));
        environment.insert("PATH", "");
        QCOMPARE(FileManagerActions::installed(environment), FileManagerActions::FileManagers());
    }
};

QTEST_GUILESS_MAIN(TestFileManagerActions)
#include "tst_filemanageractions.moc"
