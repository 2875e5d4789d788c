#include <unistd.h>

#include <QFile>
#include <QtTest>
#include <memory>

#include "TestWorld.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;

class TestRegistryStore : public QObject {
    Q_OBJECT

  private:
    TestWorld* m_world = nullptr;
    std::unique_ptr<SqliteRegistryStore> m_store;

    QString databasePath() const { return m_world->programFile("registry.db"); }
    void reopen() {
        m_store.reset();
        m_store = std::make_unique<SqliteRegistryStore>(databasePath());
        QVERIFY(m_store->isOpen());
    }
    Handle create(const QString& path, bool* created = nullptr) {
        Handle key = 0;
        const Result result =
            m_store->createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key, created);
        return result == ERROR_SUCCESS ? key : 0;
    }
    Result open(const QString& path, quint32 access = KEY_READ) {
        Handle key = 0;
        const Result result = m_store->openKey(HKEY_CURRENT_USER, path, access, &key);
        if (result == ERROR_SUCCESS)
            m_store->closeKey(key);
        return result;
    }
    QStringList subkeys(Handle key) {
        QStringList names;
        QString name;
        Result result;
        for (quint32 i = 0; (result = m_store->enumKey(key, i, &name)) == ERROR_SUCCESS; ++i)
            names << name;
        [&] { QCOMPARE(result, ERROR_NO_MORE_ITEMS); }();
        return names;
    }
    QStringList valueNames(Handle key) {
        QStringList names;
        QString name;
        RegistryValue value;
        while (m_store->enumValue(key, quint32(names.size()), AnyRoom, &name, &value) ==
               ERROR_SUCCESS)
            names << name;
        return names;
    }

  private slots:
    void init() {
        m_world = new TestWorld;
        QVERIFY(m_world->isValid());
        reopen();
    }
    void cleanup() {
        m_store.reset();
        delete m_world;
    }

    void createMakesMissingParents() {
        bool created = false;
        const Handle key = create("Software\\Vendor\\App", &created);
        QVERIFY(key != 0);
        QVERIFY(created);
        QCOMPARE(m_store->closeKey(key), ERROR_SUCCESS);
        QCOMPARE(open("Software"), ERROR_SUCCESS);
        QCOMPARE(open("Software\\Vendor"), ERROR_SUCCESS);

        QVERIFY(create("Software\\Vendor\\App", &created) != 0);
        QVERIFY(!created);
        QVERIFY(create("Software\\Vendor", &created) != 0);
        QVERIFY(!created);
    }

    void openPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("expected");
        QTest::newRow("as written") << "Software\\App" << int(ERROR_SUCCESS);
        QTest::newRow("other case") << "SOFTWARE\\app" << int(ERROR_SUCCESS);
        QTest::newRow("trailing backslash") << "Software\\App\\" << int(ERROR_SUCCESS);
        QTest::newRow("empty opens the root") << "" << int(ERROR_SUCCESS);
        QTest::newRow("missing") << "Software\\Other" << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("missing below missing") << "Nothing\\Here" << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("leading backslash") << "\\Software\\App" << int(ERROR_BAD_PATHNAME);
        QTest::newRow("doubled backslash") << "Software\\\\App" << int(ERROR_BAD_PATHNAME);
        QTest::newRow("too long") << QString(256, 'x') << int(ERROR_INVALID_PARAMETER);
    }
    void openPaths() {
        QFETCH(QString, path);
        QFETCH(int, expected);
        QVERIFY(create("Software\\App") != 0);
        QCOMPARE(int(open(path)), expected);
    }

    void badPathsCreateNothing() {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, "\\Lead", KEY_ALL_ACCESS, &key),
                 ERROR_BAD_PATHNAME);
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, "Mid\\\\Gap", KEY_ALL_ACCESS, &key),
                 ERROR_BAD_PATHNAME);
        QCOMPARE(subkeys(HKEY_CURRENT_USER), QStringList());
    }

    void namesIgnoreCaseButKeepTheirWriting() {
        const QString odd = "it's \"odd\"; DROP TABLE keys; --";
        QVERIFY(create("Software\\MyApp") != 0);
        QVERIFY(create("SOFTWARE\\MYAPP\\Ärger") != 0);
        QVERIFY(create("software\\myapp\\" + odd) != 0);
        QCOMPARE(open("software\\myapp\\äRGER"), ERROR_SUCCESS);
        QCOMPARE(subkeys(HKEY_CURRENT_USER), QStringList{"Software"});

        Handle key = 0;
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, "Software", KEY_READ, &key), ERROR_SUCCESS);
        QCOMPARE(subkeys(key), QStringList{"MyApp"});
        m_store->closeKey(key);

        key = create("Software\\MyApp");
        QCOMPARE(subkeys(key), (QStringList{odd, "Ärger"}));
        QCOMPARE(m_store->setValue(key, "Colour", REG_SZ, textData("red")), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(key, "COLOUR", REG_SZ, textData("blue")), ERROR_SUCCESS);
        QCOMPARE(valueNames(key), QStringList{"Colour"});
        RegistryValue value;
        QCOMPARE(m_store->queryValue(key, "colour", AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.data, textData("blue"));
    }

    void queryRoom_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("room");
        QTest::addColumn<int>("expected");
        const QByteArray ten(
            "0123\0\0\x01\xff"
            "89",
            10);
        QTest::newRow("fits exactly") << ten << 10u << int(ERROR_SUCCESS);
        QTest::newRow("one byte short") << ten << 9u << int(ERROR_MORE_DATA);
        QTest::newRow("no room") << ten << 0u << int(ERROR_MORE_DATA);
        QTest::newRow("any room") << ten << AnyRoom << int(ERROR_SUCCESS);
        QTest::newRow("empty data") << QByteArray() << 0u << int(ERROR_SUCCESS);
    }
    void queryRoom() {
        QFETCH(QByteArray, data);
        QFETCH(quint32, room);
        QFETCH(int, expected);
        const Handle key = create("Data");
        QCOMPARE(m_store->setValue(key, "v", REG_BINARY, data), ERROR_SUCCESS);
        RegistryValue value;
        value.data = "stale";
        QCOMPARE(int(m_store->queryValue(key, "v", room, &value)), expected);
        QCOMPARE(value.type, quint32(REG_BINARY));
        QCOMPARE(value.size, quint32(data.size()));
        QCOMPARE(value.data, expected == ERROR_SUCCESS ? data : QByteArray());
        QCOMPARE(m_store->queryValue(key, "missing", AnyRoom, &value), ERROR_FILE_NOT_FOUND);
    }

    void subkeysInNameOrderWithoutCase() {
        const Handle key = create("Order");
        for (const char* name : {"beta", "Alpha", "gamma", "alpha2", "A_", "AB"})
            QCOMPARE(m_store->closeKey(create(QString("Order\\") + name)), ERROR_SUCCESS);
        // Compared in upper case: "_" sorts after the letters.
        QCOMPARE(subkeys(key), (QStringList{"AB", "Alpha", "alpha2", "A_", "beta", "gamma"}));
    }

    void valuesInCreationOrder() {
        const Handle key = create("Values");
        for (const char* name : {"zeta", "alpha", "Mid"})
            QCOMPARE(m_store->setValue(key, name, REG_DWORD, dwordData(1)), ERROR_SUCCESS);
        QCOMPARE(valueNames(key), (QStringList{"zeta", "alpha", "Mid"}));
        // Replacing keeps the place; deleting and adding again moves to the end.
        QCOMPARE(m_store->setValue(key, "ALPHA", REG_SZ, textData("x")), ERROR_SUCCESS);
        QCOMPARE(m_store->deleteValue(key, "Zeta"), ERROR_SUCCESS);
        QCOMPARE(m_store->deleteValue(key, "Zeta"), ERROR_FILE_NOT_FOUND);
        QCOMPARE(m_store->setValue(key, "zeta", REG_DWORD, dwordData(2)), ERROR_SUCCESS);
        QCOMPARE(valueNames(key), (QStringList{"alpha", "Mid", "zeta"}));

        QString name;
        RegistryValue value;
        QCOMPARE(m_store->enumValue(key, 0, 1, &name, &value), ERROR_MORE_DATA);
        QCOMPARE(name, "alpha");
        QCOMPARE(value.size, 2u);
        QCOMPARE(m_store->enumValue(key, 3, AnyRoom, &name, &value), ERROR_NO_MORE_ITEMS);
    }

    void keyWithSubkeysIsNotDeleted() {
        const Handle parent = create("Parent");
        QCOMPARE(m_store->setValue(parent, "v", REG_SZ, textData("kept")), ERROR_SUCCESS);
        m_store->closeKey(create("Parent\\Child"));

        QCOMPARE(m_store->deleteKey(HKEY_CURRENT_USER, "parent"), ERROR_ACCESS_DENIED);
        QCOMPARE(open("Parent\\Child"), ERROR_SUCCESS);
        RegistryValue value;
        QCOMPARE(m_store->queryValue(parent, "v", AnyRoom, &value), ERROR_SUCCESS);

        QCOMPARE(m_store->deleteKey(HKEY_CURRENT_USER, "Parent\\Child"), ERROR_SUCCESS);
        QCOMPARE(m_store->deleteKey(HKEY_CURRENT_USER, "Parent"), ERROR_SUCCESS);
        QCOMPARE(open("Parent"), ERROR_FILE_NOT_FOUND);
        QCOMPARE(m_store->deleteKey(HKEY_CURRENT_USER, "Parent"), ERROR_FILE_NOT_FOUND);

        // The values went with the key.
        const Handle again = create("Parent");
        QCOMPARE(valueNames(again), QStringList());
    }

    void rootsCannotBeDeleted() {
        QCOMPARE(m_store->deleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
        QCOMPARE(m_store->deleteKey(0x80000009u, "x"), ERROR_INVALID_HANDLE);
    }

    void rootsAreSeparate() {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_LOCAL_MACHINE, "Software\\Only", KEY_ALL_ACCESS, &key),
                 ERROR_SUCCESS);
        QCOMPARE(open("Software\\Only"), ERROR_FILE_NOT_FOUND);
        for (Handle root : {HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG})
            QCOMPARE(m_store->openKey(root, "Software", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    }

    void accessRightsOfTheHandle() {
        m_store->closeKey(create("Rights"));
        Handle reader = 0;
        Handle writer = 0;
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, "Rights", KEY_READ, &reader), ERROR_SUCCESS);
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, "Rights", KEY_WRITE, &writer), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(reader, "v", REG_SZ, textData("x")), ERROR_ACCESS_DENIED);
        QCOMPARE(m_store->setValue(writer, "v", REG_SZ, textData("x")), ERROR_SUCCESS);
        QCOMPARE(m_store->deleteValue(reader, "v"), ERROR_ACCESS_DENIED);
        RegistryValue value;
        QCOMPARE(m_store->queryValue(writer, "v", AnyRoom, &value), ERROR_ACCESS_DENIED);
        QCOMPARE(m_store->queryValue(reader, "v", AnyRoom, &value), ERROR_SUCCESS);
        QString name;
        QCOMPARE(m_store->enumKey(writer, 0, &name), ERROR_ACCESS_DENIED);
        QCOMPARE(m_store->enumKey(reader, 0, &name), ERROR_NO_MORE_ITEMS);
    }

    void handlesOfDeletedAndClosedKeys() {
        const Handle key = create("Gone");
        QCOMPARE(m_store->deleteKey(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
        m_store->closeKey(create("Gone"));  // a new key of the same name is another key
        RegistryValue value;
        QCOMPARE(m_store->setValue(key, "v", REG_SZ, textData("x")), ERROR_KEY_DELETED);
        QCOMPARE(m_store->queryValue(key, "v", AnyRoom, &value), ERROR_KEY_DELETED);
        QCOMPARE(m_store->closeKey(key), ERROR_SUCCESS);
        QCOMPARE(m_store->closeKey(key), ERROR_INVALID_HANDLE);
        QCOMPARE(m_store->queryValue(key, "v", AnyRoom, &value), ERROR_INVALID_HANDLE);
        QCOMPARE(m_store->closeKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    }

    void survivesReopening() {
        Handle key = create("Software\\Kept");
        const QByteArray binary("\x00\x01\xfe", 3);
        QCOMPARE(m_store->setValue(key, "Second", REG_BINARY, binary), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(key, "", REG_SZ, textData("default")), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(key, "Empty", REG_SZ, QByteArray()), ERROR_SUCCESS);

        reopen();
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, "software\\kept", KEY_READ, &key),
                 ERROR_SUCCESS);
        QCOMPARE(valueNames(key), (QStringList{"Second", "", "Empty"}));
        RegistryValue value;
        QCOMPARE(m_store->queryValue(key, "second", AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.type, quint32(REG_BINARY));
        QCOMPARE(value.data, binary);
        QCOMPARE(m_store->queryValue(key, "", AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.data, textData("default"));
        QCOMPARE(m_store->queryValue(key, "Empty", AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.size, 0u);
        QVERIFY(QFile(databasePath()).permissions() & QFile::WriteOwner);
        QVERIFY(!(QFile(databasePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup)));
    }

    void readOnlyFileStillReads() {
        if (::geteuid() == 0)
            QSKIP("permissions do not hold for root");
        const Handle key = create("Fixed");
        QCOMPARE(m_store->setValue(key, "v", REG_SZ, textData("old")), ERROR_SUCCESS);
        m_store.reset();
        QVERIFY(QFile::setPermissions(databasePath(), QFile::ReadOwner));
        reopen();
        Handle reader = 0;
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, "Fixed", KEY_ALL_ACCESS, &reader),
                 ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(reader, "v", REG_SZ, textData("new")), ERROR_REGISTRY_IO_FAILED);
        RegistryValue value;
        QCOMPARE(m_store->queryValue(reader, "v", AnyRoom, &value), ERROR_SUCCESS);
        QCOMPARE(value.data, textData("old"));
    }

    void unusableFileAnswersWithIoFailure() {
        m_store = std::make_unique<SqliteRegistryStore>(m_world->path("missing/registry.db"));
        QVERIFY(!m_store->isOpen());
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, "x", KEY_ALL_ACCESS, &key),
                 ERROR_REGISTRY_IO_FAILED);
        QCOMPARE(m_store->openKey(HKEY_CURRENT_USER, "", KEY_READ, &key), ERROR_REGISTRY_IO_FAILED);
    }

    void refusesASymbolicLink() {
        m_store.reset();
        const QString elsewhere = m_world->path("elsewhere.db");
        QFile::remove(databasePath());
        QVERIFY(QFile::link(elsewhere, databasePath()));
        m_store = std::make_unique<SqliteRegistryStore>(databasePath());
        QVERIFY(!m_store->isOpen());
        QVERIFY(!QFile::exists(elsewhere));
    }
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
