#include <QtTest>

#include "TestWorld.h"
#include "platform/FileManagerActions.h"
#include "platform/KdeServiceMenus.h"
#include "platform/NautilusScripts.h"
#include "platform/PosixShellText.h"
#include "platform/ThunarActions.h"

namespace {

// A program that notes its arguments, one a line, in a file beside itself.
QString makeRecordingProgram(const TestWorld& world, const QString& relative) {
    world.writeFile(relative, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.args\"\n");
    QFile::setPermissions(world.path(relative),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return world.path(relative);
}

QStringList recordedArguments(const QString& program, int count) {
    QStringList lines;
    [[maybe_unused]] const bool ended = QTest::qWaitFor(
        [&] {
            QFile file(program + ".args");
            lines = file.open(QIODevice::ReadOnly)
                        ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                        : QStringList();
            return lines.size() >= count;
        },
        10000);
    return lines;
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
        QTest::addColumn<QString>("clicked");
        QTest::newRow("blanks") << "Dorvane Tools"
                                << "My Files/a b.txt";
        QTest::newRow("quotes, percent, dollar") << "it's 100% \"odd\""
                                                 << "x/$HOME `id` %f.txt";
    }
    void entriesRunTheProgramWithThePathAsOneArgument() {
        QFETCH(QString, programFolder);
        QFETCH(QString, clicked);
        TestWorld world;
        const QString path = world.path(clicked);
        world.writeFile(clicked, "x");

        // Nautilus: the chosen paths in its variable, one a line, or as arguments by hand.
        const QString nautilusProgram = makeRecordingProgram(world, programFolder + "/nautilus");
        NautilusScripts nautilus(world.path("data/nautilus/scripts"));
        QVERIFY(nautilus.publish(verbFor(nautilusProgram)));
        const QString script = world.path("data/nautilus/scripts/Permanently delete this file");
        QVERIFY(QFileInfo(script).isExecutable());
        QProcess process;
        QProcessEnvironment environment = world.environment();
        environment.insert("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS",
                           path + "\n" + world.root() + "\n");
        process.setProcessEnvironment(environment);
        process.start(script, {});
        QVERIFY(process.waitForFinished(10000));
        QStringList recorded = recordedArguments(nautilusProgram, 2);
        recorded.sort();
        QCOMPARE(recorded, QStringList({world.root(), path}));
        QFile::remove(nautilusProgram + ".args");
        process.setProcessEnvironment(world.environment());
        process.start(script, {path});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(recordedArguments(nautilusProgram, 1), QStringList{path});

        // Dolphin: the service menu's Exec line with %f.
        const QString kdeProgram = makeRecordingProgram(world, programFolder + "/kde");
        KdeServiceMenus kde(world.path("data/kio/servicemenus"));
        QVERIFY(kde.publish(verbFor(kdeProgram)));
        const QString menu =
            world.path("data/kio/servicemenus/dorvane-permanently-delete-this-file.desktop");
        QVERIFY(QFileInfo(menu).isExecutable());
        QStringList command =
            execArguments(readDesktopEntry(menu).value("Desktop Action dorvane/Exec"), path);
        QCOMPARE(command, QStringList({kdeProgram, path}));
        QCOMPARE(QProcess::execute(command.takeFirst(), command), 0);
        QCOMPARE(recordedArguments(kdeProgram, 1), QStringList{path});

        // Thunar: the command through the shell, %f a quoted path.
        const QString thunarProgram = makeRecordingProgram(world, programFolder + "/thunar");
        ThunarActions thunar(world.path("config/Thunar/uca.xml"), {});
        QVERIFY(thunar.publish(verbFor(thunarProgram)));
        const auto actions = readActions(world.readFile("config/Thunar/uca.xml"));
        QCOMPARE(actions.size(), 1);
        QString line = actions[0].value("command");
        line.replace("%f", PosixShellText::quote(path).replace('%', "%%")).replace("%%", "%");
        QCOMPARE(QProcess::execute("/bin/sh", {"-c", line}), 0);
        QCOMPARE(recordedArguments(thunarProgram, 1), QStringList{path});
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
        QTest::addColumn<bool>("link");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not XML") << false << QByteArray("<actions><action></actions>");
        QTest::newRow("another root") << false << QByteArray("<?xml version=\"1.0\"?><other/>");
        QTest::newRow("a symbolic link out of the folder") << true << kUserActions;
    }
    void thunarLeavesAFileItCannotTrustAlone() {
        QFETCH(bool, link);
        QFETCH(QByteArray, text);
        TestWorld world;
        const QString file = world.path("config/Thunar/uca.xml");
        if (link) {
            world.writeFile("elsewhere/uca.xml", text);
            QDir().mkpath(world.path("config/Thunar"));
            QVERIFY(QFile::link(world.path("elsewhere/uca.xml"), file));
        } else {
            world.writeFile("config/Thunar/uca.xml", text);
        }
        ThunarActions thunar(file, {});
        QVERIFY(!thunar.publish(verbFor("/usr/bin/dv")));
        QCOMPARE(world.readFile(link ? "elsewhere/uca.xml" : "config/Thunar/uca.xml"), text);
        QCOMPARE(QFileInfo(file).isSymLink(), link);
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
