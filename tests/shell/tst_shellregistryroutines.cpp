#include <QtTest>

#include "RefusingStore.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "registry/SqliteRegistryStore.h"
#include "shell/ShellRegistryRoutines.h"

using namespace Registry;

class TestShellRegistryRoutines : public QObject {
    Q_OBJECT
  private:
    struct Fixture {
        TestWorld world;
        SqliteRegistryStore sqlite{world.programFile("registry.db")};
        RefusingStore store{sqlite};
        ScriptedDialogs dialogs;
        ShellRegistryRoutines routines{store, dialogs};
    };

  private Q_SLOTS:
    void stripKeySlashes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("plain") << "Software\\Key"
                               << "Software\\Key";
        QTest::newRow("leading") << "\\Software\\Key"
                                 << "Software\\Key";
        QTest::newRow("trailing") << "Software\\Key\\"
                                  << "Software\\Key";
        QTest::newRow("both") << "\\Software\\Key\\"
                              << "Software\\Key";
        QTest::newRow("only one of each") << "\\\\Key\\\\"
                                          << "\\Key\\";
        QTest::newRow("a lone backslash") << "\\"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripKeySlashes() {
        QFETCH(QString, path);
        QFETCH(QString, stripped);
        QCOMPARE(ShellRegistryRoutines::StripKeySlashes(path), stripped);
    }

    void starIsTheDefaultValue() {
        Fixture f;
        QVERIFY(f.routines.SetStringValue(HKEY_CLASSES_ROOT, "\\Test\\Key\\", "*", "command"));
        Handle key = 0;
        QCOMPARE(f.sqlite.openKey(HKEY_CLASSES_ROOT, "Test\\Key", KEY_READ, &key), ERROR_SUCCESS);
        RegistryValue value;
        QCOMPARE(f.sqlite.queryValue(key, QString(), AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.type, quint32(REG_SZ));
        QCOMPARE(value.data, QByteArray("command", 8));
        f.sqlite.closeKey(key);
        QCOMPARE(f.routines.QueryStringValue(HKEY_CLASSES_ROOT, "Test\\Key", "*", "none"),
                 QString("command"));
        QCOMPARE(f.routines.QueryStringValue(HKEY_CLASSES_ROOT, "Test\\Key", "Other", "none"),
                 QString("none"));
    }

    void queryFallsBackToTheDefault_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("missing key") << "Test\\Missing"
                                     << "Name";
        QTest::newRow("missing value") << "Test\\Key"
                                       << "Missing";
        QTest::newRow("empty value") << "Test\\Key"
                                     << "Empty";
    }
    void queryFallsBackToTheDefault() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Fixture f;
        QVERIFY(f.routines.SetStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "Name", "x"));
        Handle handle = 0;
        QCOMPARE(f.sqlite.openKey(HKEY_LOCAL_MACHINE, "Test\\Key", KEY_ALL_ACCESS, &handle),
                 ERROR_SUCCESS);
        QCOMPARE(f.sqlite.setValue(handle, "Empty", REG_SZ, QByteArray()), ERROR_SUCCESS);
        f.sqlite.closeKey(handle);
        QCOMPARE(f.routines.QueryStringValue(HKEY_LOCAL_MACHINE, key, value, "default"),
                 QString("default"));
    }

    void queryReadsAKeyThatRefusesAllAccess() {
        Fixture f;
        QVERIFY(f.routines.SetStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "Name",
                                          "long text "
                                          "value"));
        f.store.refuseAllAccess = true;
        QCOMPARE(f.routines.QueryStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "Name", "default"),
                 QString("long text value"));
    }

    void deleteKeyOrValue() {
        Fixture f;
        QVERIFY(f.routines.SetStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "A", "1"));
        QVERIFY(f.routines.SetStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "B", "2"));
        QVERIFY(f.routines.DeleteKeyOrValue(HKEY_LOCAL_MACHINE, "\\Test\\Key\\", "A"));
        QVERIFY(!f.routines.DeleteKeyOrValue(HKEY_LOCAL_MACHINE, "Test\\Key", "A"));
        QCOMPARE(f.routines.QueryStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "B", ""),
                 QString("2"));
        QVERIFY(f.routines.DeleteKeyOrValue(HKEY_LOCAL_MACHINE, "Test\\Key", ""));
        Handle key = 0;
        QCOMPARE(f.sqlite.openKey(HKEY_LOCAL_MACHINE, "Test\\Key", KEY_READ, &key),
                 ERROR_FILE_NOT_FOUND);
        QVERIFY(!f.routines.DeleteKeyOrValue(HKEY_LOCAL_MACHINE, "Test\\Key", ""));
    }

    void refusedWritesAreReported_data() {
        QTest::addColumn<bool>("refuseCreate");
        QTest::addColumn<bool>("refuseOpen");
        QTest::addColumn<bool>("refuseSet");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("written");
        const QString create = ShellRegistryRoutines::CreateKeyFailed;
        const QString open = ShellRegistryRoutines::OpenKeyFailed;
        const QString set = ShellRegistryRoutines::SetDefaultFailed;
        QTest::newRow("all allowed") << false << false << false << QStringList{} << true;
        QTest::newRow("create refused, key there")
            << true << false << false << QStringList{create} << true;
        QTest::newRow("create and open refused")
            << true << true << false << QStringList{create, open} << false;
        QTest::newRow("write refused") << false << false << true << QStringList{set} << false;
    }
    void refusedWritesAreReported() {
        QFETCH(bool, refuseCreate);
        QFETCH(bool, refuseOpen);
        QFETCH(bool, refuseSet);
        QFETCH(QStringList, messages);
        QFETCH(bool, written);
        Fixture f;
        Handle key = 0;
        QCOMPARE(f.sqlite.createKey(HKEY_CLASSES_ROOT, "Test\\command", KEY_ALL_ACCESS, &key),
                 ERROR_SUCCESS);
        f.sqlite.closeKey(key);
        f.store.refuseCreate = refuseCreate;
        f.store.refuseOpen = refuseOpen;
        f.store.refuseSet = refuseSet;

        const bool created = f.routines.CreateRegKey(HKEY_CLASSES_ROOT, "Test\\command");
        const bool set = f.routines.SetKeyDefaultValue(HKEY_CLASSES_ROOT, "Test\\command", "run");
        QCOMPARE(created, !refuseCreate);
        QCOMPARE(set, written);
        QCOMPARE(f.dialogs.texts(), messages);
        for (const ScriptedDialogs::Shown& shown : f.dialogs.shown()) {
            QCOMPARE(shown.kind, ScriptedDialogs::Kind::Information);
            QCOMPARE(shown.title, QString("DLL/OCX Register"));
            QCOMPARE(shown.icon, DialogIcon::Critical);
        }
        f.store.refuseOpen = false;
        QCOMPARE(f.routines.QueryStringValue(HKEY_CLASSES_ROOT, "Test\\command", "*", "-"),
                 QString(written ? "run" : "-"));
    }

    void silentRoutinesAnswerFalse() {
        Fixture f;
        f.store.refuseCreate = true;
        QVERIFY(!f.routines.SetStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "A", "1"));
        f.store.refuseCreate = false;
        f.store.refuseSet = true;
        QVERIFY(!f.routines.SetStringValue(HKEY_LOCAL_MACHINE, "Test\\Key", "A", "1"));
        QVERIFY(f.dialogs.shown().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShellRegistryRoutines)
#include "tst_shellregistryroutines.moc"
