#include <QtTest>

#include "Fakes.h"
#include "RefusingStore.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "desktop/ShellCommandLine.h"
#include "registry/SqliteRegistryStore.h"
#include "shell/ContextMenuEntries.h"
#include "shell/ShellRegistryRoutines.h"

using namespace Registry;

class TestContextMenuEntries : public QObject {
    Q_OBJECT
  private:
    struct Fixture {
        explicit Fixture(const QString& programPath = "/opt/Dorvane Tools/dorvane")
            : entries(routines, userSettings, programPath) {}
        TestWorld world;
        SqliteRegistryStore sqlite{world.programFile("registry.db")};
        RefusingStore store{sqlite};
        ScriptedDialogs dialogs;
        ShellRegistryRoutines routines{store, dialogs};
        FakeUserSettings userSettings;
        ContextMenuEntries entries;

        QString setup() const { return userSettings.values.value("Dorvane/99887/SETUP", "absent"); }
        QString command(const QString& key) const {
            return routines.QueryStringValue(HKEY_CLASSES_ROOT, key, "*", "none");
        }
    };

  private Q_SLOTS:
    void storedChoice_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("another number") << "2" << true;
        QTest::newRow("with blanks") << " 1 " << true;
        QTest::newRow("not a number") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void storedChoice() {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        Fixture f;
        if (!stored.isNull())
            f.userSettings.setValue("Dorvane", "99887", "SETUP", stored);
        QCOMPARE(f.entries.LoadContextMenuSetting(), ticked);
    }

    void tickingWritesBothKeysAndUntickingKeepsThem() {
        Fixture f;
        f.entries.apply(true);
        const QString command = "\"/opt/Dorvane Tools/dorvane\" %L";
        QCOMPARE(f.command("*\\shell\\Permanently delete this file\\command"), command);
        QCOMPARE(f.command("Directory\\shell\\Permanently Delete Files\\command"), command);
        QCOMPARE(f.setup(), QString("1"));

        f.entries.apply(false);
        QCOMPARE(f.setup(), QString("0"));
        QCOMPARE(f.command(ContextMenuEntries::FileVerbKey), command);
        QCOMPARE(f.command(ContextMenuEntries::FolderVerbKey), command);
        QVERIFY(!f.entries.LoadContextMenuSetting());
        QVERIFY(f.dialogs.shown().isEmpty());
    }

    void theProgramPathStaysOneArgument_data() {
        QTest::addColumn<QString>("programPath");
        QTest::newRow("blanks") << "/home/a user/My Programs/dorvane";
        QTest::newRow("a quote and a backslash") << "/opt/dv \"x\"\\/dorvane\\";
    }
    void theProgramPathStaysOneArgument() {
        QFETCH(QString, programPath);
        Fixture f(programPath);
        const QList<CommandArgument> expected{{programPath, false}, {QString(), true}};
        QCOMPARE(ShellCommandLine::parse(f.entries.commandLine()), expected);
    }

    void aRefusingRegistryShowsTwoMessagesPerKey() {
        Fixture f;
        f.store.refuseCreate = true;
        f.store.refuseOpen = true;
        f.entries.apply(true);
        const QStringList twice{ShellRegistryRoutines::CreateKeyFailed,
                                ShellRegistryRoutines::OpenKeyFailed};
        QCOMPARE(f.dialogs.texts(), twice + twice);
        QCOMPARE(f.setup(), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestContextMenuEntries)
#include "tst_contextmenuentries.moc"
