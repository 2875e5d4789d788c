#include <QProcess>
#include <QtTest>

#include "TestWorld.h"
#include "browser/LeftAloneStores.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;

namespace {

const QString kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

// Each program's file in its own format (krunner's RunnerManager, KFind's kftabdlg.cpp,
// xfce4-appfinder's model).
const QByteArray kKRunner =
    "[PlasmaRunnerManager]\nmigrated=true\n\n"
    "[PlasmaRunnerManager][History]\n00000000-0000-0000-0000-000000000000=kate,firefox\n";
const QByteArray kAppFinder = "xterm\nfirefox\n";
const QByteArray kKFind = "[History]\nDirectories[$e]=$HOME\nPatterns=*.pdf,notes*\n";

// The command-history key of GNOME Shell's schema (gnome-shell
// data/org.gnome.shell.gschema.xml.in).
const QByteArray kShellSchema =
    "<schemalist><schema id=\"org.gnome.shell\" path=\"/org/gnome/shell/\">"
    "<key name=\"command-history\" type=\"as\"><default>[]</default></key>"
    "</schema></schemalist>\n";

QString gsettings(const QStringList& arguments) {
    QProcess process;
    process.start("gsettings", arguments);
    process.waitForFinished(15000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

struct Fixture {
    Fixture() {
        world.writeFile("data/krunnerstaterc", kKRunner);
        world.writeFile("cache/xfce4/appfinder/history", kAppFinder);
        world.writeFile("config/kfindrc", kKFind);
        world.writeFile("schemas/org.gnome.shell.gschema.xml", kShellSchema);
        QProcess::execute("glib-compile-schemas", {world.path("schemas")});
        // GSettings sees only the world: its schema, and a settings file in its folders.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("GSETTINGS_SCHEMA_DIR", world.path("schemas").toUtf8());
        qputenv("XDG_DATA_DIRS", world.path("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", world.configHome().toUtf8());
        qputenv("HOME", world.path("home").toUtf8());
        gsettings({"set", "org.gnome.shell", "command-history", "['gedit', 'xterm']"});
        registry = std::make_unique<ProviderRegistryStore>(store, providers.all());
    }
    QStringList valueNames(const QString& key) {
        RegistryRoutines routines(*registry, QProcessEnvironment());
        QStringList names;
        for (const auto& [name, value] : routines.EnumRegistryValues(HKEY_CURRENT_USER, key))
            names << name + '=' + value.toString();
        return names;
    }

    TestWorld world;
    SqliteRegistryStore store{world.programFile("registry.db")};
    LeftAloneStores leftAlone;
    DesktopKeyProviders providers{world.paths(), leftAlone};
    std::unique_ptr<ProviderRegistryStore> registry;
};

}  // namespace

class RunAndFindHistoriesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void runKeyListsAndEmptiesEveryHistory();
    void findKeyListsAndEmptiesKFind();
    void damagedHistoryFailsTheDeletion();
    void valueRemovesOneEntry();
};

void RunAndFindHistoriesTest::runKeyListsAndEmptiesEveryHistory() {
    Fixture f;
    QCOMPARE(f.valueNames(kExplorer + "\\RunMRU"),
             (QStringList{"gedit=gedit", "xterm=xterm", "kate=kate", "firefox=firefox"}));

    DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, kExplorer, "RunMRU");
    QCOMPARE(gsettings({"get", "org.gnome.shell", "command-history"}), "@as []");
    QCOMPARE(f.world.readFile("data/krunnerstaterc"),
             "[PlasmaRunnerManager]\nmigrated=true\n\n[PlasmaRunnerManager][History]\n");
    QCOMPARE(f.world.readFile("cache/xfce4/appfinder/history"), QByteArray());
    QCOMPARE(f.valueNames(kExplorer + "\\RunMRU"), QStringList());
    QCOMPARE(f.world.readFile("config/kfindrc"), kKFind);
}

void RunAndFindHistoriesTest::findKeyListsAndEmptiesKFind() {
    Fixture f;
    QCOMPARE(f.valueNames(kExplorer + "\\Doc Find Spec MRU"),
             (QStringList{"$HOME=$HOME", "*.pdf=*.pdf", "notes*=notes*"}));
    QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, kExplorer + "\\Doc Find Spec MRU"),
             ERROR_SUCCESS);
    QCOMPARE(f.world.readFile("config/kfindrc"), "[History]\n");
    QCOMPARE(f.world.readFile("data/krunnerstaterc"), kKRunner);
}

void RunAndFindHistoriesTest::damagedHistoryFailsTheDeletion() {
    Fixture f;
    const QByteArray damaged = "xterm\n\xff\xfe\n";
    f.world.writeFile("cache/xfce4/appfinder/history", damaged);
    QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, kExplorer + "\\RunMRU"),
             ERROR_REGISTRY_IO_FAILED);
    // The damaged file stays as it was; the others are emptied all the same.
    QCOMPARE(f.world.readFile("cache/xfce4/appfinder/history"), damaged);
    QCOMPARE(gsettings({"get", "org.gnome.shell", "command-history"}), "@as []");
    QVERIFY(!f.world.readFile("data/krunnerstaterc").contains("kate"));
}

void RunAndFindHistoriesTest::valueRemovesOneEntry() {
    Fixture f;
    Handle key = 0;
    QCOMPARE(f.registry->openKey(HKEY_CURRENT_USER, kExplorer + "\\RunMRU", KEY_ALL_ACCESS, &key),
             ERROR_SUCCESS);
    QCOMPARE(f.registry->deleteValue(key, "XTERM"), ERROR_SUCCESS);
    QCOMPARE(f.registry->deleteValue(key, "never run"), ERROR_FILE_NOT_FOUND);
    f.registry->closeKey(key);
    QCOMPARE(gsettings({"get", "org.gnome.shell", "command-history"}), "['gedit']");
    QCOMPARE(f.world.readFile("cache/xfce4/appfinder/history"), "firefox\n");
    QCOMPARE(f.world.readFile("data/krunnerstaterc"), kKRunner);
}

QTEST_GUILESS_MAIN(RunAndFindHistoriesTest)
#include "tst_runandfindhistories.moc"
