#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "TestWorld.h"
#include "desktop/GSettingsList.h"
#include "desktop/KConfigHistory.h"
#include "desktop/LineHistoryFile.h"

namespace {

// KRunner's state file as Plasma 5.27 writes it (krunner's RunnerManager: one list per
// activity in [PlasmaRunnerManager][History], commas inside an entry escaped).
const QByteArray kKRunnerFile =
    "[General]\n"
    "FreeFloating=true\n"
    "\n"
    "[PlasmaRunnerManager]\n"
    "LaunchCounts=1 services_org.kde.konsole.desktop\n"
    "migrated=true\n"
    "\n"
    "[PlasmaRunnerManager][History]\n"
    "00000000-0000-0000-0000-000000000000=kate,echo a\\\\,b,firefox\n"
    "5e3b2c1a-0d4f-4c1e-9a7b-2f6d8e9c0a11=dolphin,kate\n"
    "\n"
    "[Plugins]\n"
    "baloosearchEnabled=false\n";

// KFind's settings as KFind 22.12 writes them (kftabdlg.cpp: the name patterns and folders
// searched, as lists in [History]; folders as path entries).
const QByteArray kKFindFile =
    "[$Version]\n"
    "update_info=filepicker.upd:filepicker-remove-old-previews-entry\n"
    "\n"
    "[History]\n"
    "Directories[$e]=$HOME/Documents,/srv/share\n"
    "Patterns=*.pdf,report*\n"
    "Other=kept\n"
    "\n"
    "[KDE]\n"
    "Patterns=not a history\n";

// xfce4-appfinder's history: the commands it ran, one a line.
const QByteArray kAppFinderFile = "xterm\nmousepad notes.txt\nthunar /tmp\n";

// The command-history key as GNOME Shell's schema declares it
// (gnome-shell data/org.gnome.shell.gschema.xml.in).
const QByteArray kShellSchema =
    "<schemalist>\n"
    "  <schema id=\"org.gnome.shell\" path=\"/org/gnome/shell/\">\n"
    "    <key name=\"command-history\" type=\"as\">\n"
    "      <default>[]</default>\n"
    "      <summary>History for command (Alt-F2) dialog</summary>\n"
    "    </key>\n"
    "  </schema>\n"
    "</schemalist>\n";

// The list kept in the world's data/<relative>.
std::unique_ptr<RememberedList> makeList(const QString& kind, const TestWorld& world,
                                         const QString& relative) {
    const QString base = world.path("data");
    if (kind == "krunner")
        return std::make_unique<KConfigHistory>(KConfigHistory::krunner(base, relative));
    if (kind == "kfind")
        return std::make_unique<KConfigHistory>(KConfigHistory::kfind(base, relative));
    return std::make_unique<LineHistoryFile>(base, relative);
}

// Runs gsettings in the world the test has set up.
QString gsettings(const QStringList& arguments) {
    QProcess process;
    process.start("gsettings", arguments);
    process.waitForFinished(15000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

class RunHistoriesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void historyFile_data();
    void historyFile();
    void fileLeftAlone_data();
    void fileLeftAlone();
    void missingFileIsNoList();
    void kconfigList_data();
    void kconfigList();
    void gsettingsText_data();
    void gsettingsText();
    void gnomeShellHistory();
    void gnomeShellWithoutSchema();
};

void RunHistoriesTest::historyFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QByteArray>("afterRemove");
    QTest::addColumn<QByteArray>("afterClear");

    QByteArray krunnerWithoutKate = kKRunnerFile;
    krunnerWithoutKate.replace("=kate,echo", "=echo").replace("=dolphin,kate\n", "=dolphin\n");
    QByteArray krunnerCleared = kKRunnerFile;
    krunnerCleared.replace("00000000-0000-0000-0000-000000000000=kate,echo a\\\\,b,firefox\n", "")
        .replace("5e3b2c1a-0d4f-4c1e-9a7b-2f6d8e9c0a11=dolphin,kate\n", "");
    QTest::newRow("KRunner") << "krunner" << kKRunnerFile
                             << QStringList{"kate", "echo a,b", "firefox", "dolphin"} << "kate"
                             << krunnerWithoutKate << krunnerCleared;
    QByteArray kfindWithoutPdf = kKFindFile;
    kfindWithoutPdf.replace("Patterns=*.pdf,report*", "Patterns=report*");
    QByteArray kfindCleared = kKFindFile;
    kfindCleared.replace("Directories[$e]=$HOME/Documents,/srv/share\n", "")
        .replace("Patterns=*.pdf,report*\n", "");
    QTest::newRow("KFind") << "kfind" << kKFindFile
                           << QStringList{"$HOME/Documents", "/srv/share", "*.pdf", "report*"}
                           << "*.pdf" << kfindWithoutPdf << kfindCleared;
    QTest::newRow("Xfce application finder")
        << "lines" << kAppFinderFile << QStringList{"xterm", "mousepad notes.txt", "thunar /tmp"}
        << "mousepad notes.txt" << QByteArray("xterm\nthunar /tmp\n") << QByteArray();
    QTest::newRow("line file without last line end, blank lines")
        << "lines" << QByteArray("a\r\n\nb c") << QStringList{"a", "b c"} << "b c"
        << QByteArray("a\r\n\n") << QByteArray();
}

void RunHistoriesTest::historyFile() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, fixture);
    QFETCH(QStringList, entries);
    QFETCH(QString, removed);
    QFETCH(QByteArray, afterRemove);
    QFETCH(QByteArray, afterClear);
    TestWorld world;
    world.writeFile("data/history", fixture);
    const std::unique_ptr<RememberedList> list = makeList(kind, world, "history");

    QString error;
    QCOMPARE(list->entries(&error), std::optional<QStringList>(entries));
    QVERIFY(error.isEmpty());
    QVERIFY2(list->remove(removed, &error), qPrintable(error));
    QCOMPARE(world.readFile("data/history"), afterRemove);
    QVERIFY2(list->clear(&error), qPrintable(error));
    QCOMPARE(world.readFile("data/history"), afterClear);
    QCOMPARE(list->entries().value_or(QStringList()), QStringList());
}

void RunHistoriesTest::fileLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QByteArray>("fixture");
    QTest::newRow("KRunner, link") << "krunner" << true << kKRunnerFile;
    QTest::newRow("line file, link") << "lines" << true << kAppFinderFile;
    QTest::newRow("KRunner, not UTF-8")
        << "krunner" << false << QByteArray(kKRunnerFile + "x=\xff\xfe\n");
    QTest::newRow("line file, NUL byte") << "lines" << false << QByteArray("xterm\n\0x\n", 9);
}

void RunHistoriesTest::fileLeftAlone() {
    QFETCH(QString, kind);
    QFETCH(bool, link);
    QFETCH(QByteArray, fixture);
    TestWorld world;
    // A link at the path is refused, wherever it points: the file it names stays as it is.
    world.writeFile(link ? "elsewhere/history" : "data/history", fixture);
    if (link)
        QVERIFY(QFile::link(world.path("elsewhere/history"), world.path("data/history")));
    const QString stored = link ? "elsewhere/history" : "data/history";
    const std::unique_ptr<RememberedList> list = makeList(kind, world, "history");

    QString error;
    QCOMPARE(list->entries(&error), std::nullopt);
    QVERIFY(error.contains(world.path("data/history")));
    error.clear();
    QVERIFY(!list->clear(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!list->remove("xterm", &error));
    QCOMPARE(world.readFile(stored), fixture);
    QCOMPARE(QFileInfo(world.path("data/history")).isSymLink(), link);
}

void RunHistoriesTest::missingFileIsNoList() {
    TestWorld world;
    for (const QString kind : {"krunner", "kfind", "lines"}) {
        const std::unique_ptr<RememberedList> list = makeList(kind, world, "none");
        QString error;
        QCOMPARE(list->entries(&error), std::nullopt);
        QVERIFY(list->clear(&error));
        QVERIFY(list->remove("x", &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!QFileInfo::exists(world.path("data/none")));
    }
}

void RunHistoriesTest::kconfigList_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("plain") << QByteArray("a,b c") << QStringList{"a", "b c"};
    QTest::newRow("comma and backslash inside")
        << QByteArray("x\\\\,y,c:\\\\\\\\dir") << QStringList{"x,y", "c:\\dir"};
    QTest::newRow("blanks at the edges, line break")
        << QByteArray("\\sa,b\\nc\\s") << QStringList{" a", "b\nc "};
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void RunHistoriesTest::kconfigList() {
    QFETCH(QByteArray, value);
    QFETCH(QStringList, list);
    QCOMPARE(KConfigHistory::listFromValue(value), list);
    QCOMPARE(KConfigHistory::listFromValue(KConfigHistory::valueFromList(list)), list);
}

void RunHistoriesTest::gsettingsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("empty, typed") << "@as []" << QStringList();
    QTest::newRow("empty") << "[]" << QStringList();
    QTest::newRow("two") << "['ls -l', 'gedit']" << QStringList{"ls -l", "gedit"};
    QTest::newRow("quotes and escapes")
        << R"(["it's", 'a\\b', 'tab\there', '\u00e9'])"
        << QStringList{"it's", "a\\b", "tab\there", QString::fromUtf8("\xc3\xa9")};
}

void RunHistoriesTest::gsettingsText() {
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QCOMPARE(GSettingsList::parseList(text), std::optional<QStringList>(list));
    QCOMPARE(GSettingsList::parseList(GSettingsList::listText(list)),
             std::optional<QStringList>(list));
    QVERIFY(!GSettingsList::parseList("['unterminated]"));
}

void RunHistoriesTest::gnomeShellHistory() {
    TestWorld world;
    world.writeFile("schemas/org.gnome.shell.gschema.xml", kShellSchema);
    QProcess compile;
    compile.start("glib-compile-schemas", {world.path("schemas")});
    QVERIFY(compile.waitForFinished(15000) && compile.exitCode() == 0);
    // The keyfile back end keeps the settings in the world's own folder; no real settings or
    // schemas are seen.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("GSETTINGS_SCHEMA_DIR", world.path("schemas").toUtf8());
    qputenv("XDG_DATA_DIRS", world.path("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", world.configHome().toUtf8());
    qputenv("HOME", world.path("home").toUtf8());
    gsettings({"set", "org.gnome.shell", "command-history", R"(['gedit', "it's", 'ls'])"});

    GSettingsList history("org.gnome.shell", "command-history");
    QString error;
    QCOMPARE(history.entries(&error), std::optional<QStringList>({"gedit", "it's", "ls"}));
    QVERIFY2(history.remove("it's", &error), qPrintable(error));
    QCOMPARE(gsettings({"get", "org.gnome.shell", "command-history"}), "['gedit', 'ls']");
    QVERIFY2(history.clear(&error), qPrintable(error));
    QCOMPARE(gsettings({"get", "org.gnome.shell", "command-history"}), "@as []");
    QVERIFY(error.isEmpty());
}

void RunHistoriesTest::gnomeShellWithoutSchema() {
    TestWorld world;
    QDir().mkpath(world.path("schemas"));
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("GSETTINGS_SCHEMA_DIR", world.path("schemas").toUtf8());
    qputenv("XDG_DATA_DIRS", world.path("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", world.configHome().toUtf8());
    GSettingsList history("org.gnome.shell", "command-history");
    QString error;
    QCOMPARE(history.entries(&error), std::nullopt);
    QVERIFY(history.clear(&error));
    QVERIFY(error.isEmpty());
    QVERIFY(!QFileInfo::exists(world.configHome() + "/glib-2.0"));
}

QTEST_GUILESS_MAIN(RunHistoriesTest)
#include "tst_runhistories.moc"
