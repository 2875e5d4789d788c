#include <QtTest>

#include "TestWorld.h"
#include "desktop/FileManagerActions.h"
#include "registry/ShellVerbRegistryStore.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;

namespace {

// Notes every entry it is asked to publish and answers as told.
class RecordingWriter : public FileManagerActionWriter {
  public:
    RecordingWriter(QList<ShellVerb>& published, bool succeeds)
        : m_published(published), m_succeeds(succeeds) {}
    bool publish(const ShellVerb& verb) override {
        m_published << verb;
        return m_succeeds;
    }

  private:
    QList<ShellVerb>& m_published;
    bool m_succeeds;
};

struct Fixture {
    explicit Fixture(bool succeeds = true) {
        std::vector<std::unique_ptr<FileManagerActionWriter>> writers;
        writers.push_back(std::make_unique<RecordingWriter>(published, succeeds));
        fileManagers = std::make_unique<FileManagerActions>(std::move(writers));
        registry = std::make_unique<ShellVerbRegistryStore>(store, *fileManagers);
    }
    TestWorld world;
    SqliteRegistryStore store{world.programFile("registry.db")};
    QList<ShellVerb> published;
    std::unique_ptr<FileManagerActions> fileManagers;
    std::unique_ptr<ShellVerbRegistryStore> registry;

    // Opens parent (a root when path is empty) and then path below it, writes the default value.
    Result writeDefault(Handle root, const QString& parent, const QString& path,
                        const QString& text, const QString& valueName = QString()) {
        Handle outer = root, key = 0;
        if (!parent.isEmpty() &&
            registry->createKey(root, parent, KEY_ALL_ACCESS, &outer) != ERROR_SUCCESS)
            return ERROR_INVALID_HANDLE;
        if (registry->createKey(outer, path, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return ERROR_INVALID_HANDLE;
        const Result result = registry->setValue(key, valueName, REG_SZ, textData(text));
        registry->closeKey(key);
        if (outer != root)
            registry->closeKey(outer);
        return result;
    }
};

}  // namespace

class TestShellVerbRegistryStore : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void commandKeysArePublished_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("folders");
        QTest::newRow("every file, in one path")
            << ""
            << "*\\shell\\Permanently delete this file\\command"
            << "Permanently delete this file" << false;
        QTest::newRow("folders, below an open key, other case")
            << "DIRECTORY\\Shell"
            << "Permanently Delete Files\\Command\\"
            << "Permanently Delete Files" << true;
    }
    void commandKeysArePublished() {
        QFETCH(QString, parent);
        QFETCH(QString, path);
        QFETCH(QString, verb);
        QFETCH(bool, folders);
        Fixture f;
        QCOMPARE(f.writeDefault(HKEY_CLASSES_ROOT, parent, path, "\"/opt/My dv/dv\" %L"),
                 ERROR_SUCCESS);
        QCOMPARE(f.published.size(), 1);
        QCOMPARE(f.published[0].name, verb);
        QCOMPARE(f.published[0].target,
                 folders ? ShellVerb::Target::Folders : ShellVerb::Target::Files);
        QCOMPARE(f.published[0].command,
                 (QList<CommandArgument>{{"/opt/My dv/dv", false}, {QString(), true}}));
    }

    void otherKeysAndValuesAreOnlyStored_data() {
        QTest::addColumn<uint>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("valueName");
        QTest::newRow("another root") << uint(HKEY_LOCAL_MACHINE) << "*\\shell\\x\\command"
                                      << "";
        QTest::newRow("a named value") << uint(HKEY_CLASSES_ROOT) << "*\\shell\\x\\command"
                                       << "a";
        QTest::newRow("another file type")
            << uint(HKEY_CLASSES_ROOT) << "txtfile\\shell\\x\\command"
            << "";
        QTest::newRow("the verb key itself") << uint(HKEY_CLASSES_ROOT) << "*\\shell\\x"
                                             << "";
    }
    void otherKeysAndValuesAreOnlyStored() {
        QFETCH(uint, root);
        QFETCH(QString, path);
        QFETCH(QString, valueName);
        Fixture f;
        QCOMPARE(f.writeDefault(root, {}, path, "dv %L", valueName), ERROR_SUCCESS);
        QVERIFY(f.published.isEmpty());
        Handle key = 0;
        QCOMPARE(f.store.openKey(root, path, KEY_READ, &key), ERROR_SUCCESS);
        RegistryValue value;
        QCOMPARE(f.store.queryValue(key, valueName, AnyRoom, &value), ERROR_SUCCESS);
        f.store.closeKey(key);
    }

    void aFailedPublishIsRefusedButStored() {
        Fixture f(false);
        QCOMPARE(f.writeDefault(HKEY_CLASSES_ROOT, {}, "*\\shell\\x\\command", "dv %L"),
                 ERROR_ACCESS_DENIED);
        QCOMPARE(f.published.size(), 1);
        Handle key = 0;
        QCOMPARE(f.store.openKey(HKEY_CLASSES_ROOT, "*\\shell\\x\\command", KEY_READ, &key),
                 ERROR_SUCCESS);
        RegistryValue value;
        QCOMPARE(f.store.queryValue(key, QString(), AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.data, textData("dv %L"));
        f.store.closeKey(key);
    }
};

QTEST_GUILESS_MAIN(TestShellVerbRegistryStore)
#include "tst_shellverbregistrystore.moc"
