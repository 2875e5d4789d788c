#include <QtTest>

#include "TestWorld.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;

namespace {

const QString kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const QString kRecent = kExplorer + "\\RecentDocs";

// A list kept in memory, answering as told; notes what it was asked to do.
class FakeProvider : public KeyProvider {
  public:
    explicit FakeProvider(QString path) : m_path(std::move(path)) {}

    Key key() const override { return {HKEY_CURRENT_USER, m_path}; }
    std::optional<QList<ProvidedValue>> values() override { return list; }
    Result clear() override {
        ++clears;
        if (clearResult == ERROR_SUCCESS)
            list = QList<ProvidedValue>();
        return clearResult;
    }
    Result remove(const QString& name) override {
        removed << name;
        list->removeIf([&](const ProvidedValue& v) { return v.name == name; });
        return ERROR_SUCCESS;
    }
    std::optional<Result> write(const QString& name, quint32 type,
                                const QByteArray& data) override {
        if (name != takes)
            return std::nullopt;
        written << ProvidedValue{name, type, data};
        return ERROR_SUCCESS;
    }

    std::optional<QList<ProvidedValue>> list;
    Result clearResult = ERROR_SUCCESS;
    QString takes;  // the one value name taken on writing
    int clears = 0;
    QStringList removed;
    QList<ProvidedValue> written;

  private:
    QString m_path;
};

struct Fixture {
    Fixture() : recent(kRecent), player("Software\\Microsoft\\MediaPlayer") {
        registry = std::make_unique<ProviderRegistryStore>(
            store, std::vector<KeyProvider*>{&recent, &player, &playerList});
    }
    TestWorld world;
    SqliteRegistryStore store{world.programFile("registry.db")};
    FakeProvider recent;
    FakeProvider player;
    FakeProvider playerList{"Software\\Microsoft\\MediaPlayer\\Player\\RecentFileList"};
    std::unique_ptr<ProviderRegistryStore> registry;

    RegistryRoutines routines(const QString& keyRoot, const QString& subkey) {
        RegistryRoutines r(*registry, QProcessEnvironment());
        r.setHKEY(HKEY_CURRENT_USER);
        r.setKeyRoot(keyRoot);
        r.setSubkey(subkey);
        return r;
    }
    void storeValue(const QString& path, const QString& name, const QString& text) {
        Handle key = 0;
        QCOMPARE(store.createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        QCOMPARE(store.setValue(key, name, REG_SZ, textData(text)), ERROR_SUCCESS);
        store.closeKey(key);
    }
};

QList<ProvidedValue> twoDocuments() {
    return {{"file:///home/u/a.txt", REG_SZ, textData("file:///home/u/a.txt")},
            {"file:///home/u/B.odt", REG_SZ, textData("file:///home/u/B.odt")}};
}

}  // namespace

class TestProviderRegistryStore : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void keyExistsWhenListedOrStored_data() {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no list, not stored") << false << false << kRecent << false;
        QTest::newRow("an empty list") << true << false << kRecent << true;
        QTest::newRow("stored only") << false << true << kRecent << true;
        QTest::newRow("other case, trailing backslash")
            << true << false << kRecent.toUpper() + "\\" << true;
        QTest::newRow("the key above, by the list") << true << false << kExplorer << true;
        QTest::newRow("the key above, no list") << false << false << kExplorer << false;
        QTest::newRow("a key below") << true << false << kRecent + "\\x" << false;
        QTest::newRow("a sibling") << true << false << kExplorer + "\\RunMRU" << false;
    }
    void keyExistsWhenListedOrStored() {
        QFETCH(bool, listed);
        QFETCH(bool, stored);
        QFETCH(QString, path);
        QFETCH(bool, exists);
        Fixture f;
        if (listed)
            f.recent.list = QList<ProvidedValue>();
        if (stored)
            f.storeValue(kRecent, "old", "x");
        RegistryRoutines r(*f.registry, QProcessEnvironment());
        r.setHKEY(HKEY_CURRENT_USER);
        r.setKeyRoot(path.section('\\', 0, -2, QString::SectionSkipEmpty));
        r.setSubkey(path.section('\\', -1, -1, QString::SectionSkipEmpty));
        QCOMPARE(r.KeyExists(), exists);
    }

    void providedValuesComeFirstThenStoredOnes() {
        Fixture f;
        f.recent.list = twoDocuments();
        f.storeValue(kRecent, "MRUListEx", "stored");
        f.storeValue(kRecent, "FILE:///home/u/a.txt", "hidden behind the provided one");
        const QList<RegistryRoutines::ValueItem> items =
            f.routines(kExplorer, "RecentDocs").EnumRegistryValues(HKEY_CURRENT_USER, kRecent);
        QStringList names;
        for (const RegistryRoutines::ValueItem& item : items)
            names << item.first;
        QCOMPARE(names, (QStringList{"file:///home/u/a.txt", "file:///home/u/B.odt", "MRUListEx"}));
        QCOMPARE(f.routines(kExplorer, "RecentDocs").GetRegistryValue("FILE:///HOME/U/A.TXT"),
                 QVariant("file:///home/u/a.txt"));
        QCOMPARE(f.routines(kExplorer, "RecentDocs").GetRegistryValue("MRUListEx"),
                 QVariant("stored"));
        QCOMPARE(f.routines(kExplorer, "RecentDocs").GetRegistryValue("none", "default"),
                 QVariant("default"));
    }

    void keysAboveListProvidedKeysInNameOrder() {
        Fixture f;
        f.recent.list = QList<ProvidedValue>();
        f.storeValue(kExplorer + "\\Shell Folders", "x", "y");
        f.storeValue(kExplorer + "\\ComDlg32", "x", "y");
        QCOMPARE(f.routines(kExplorer, "").EnumRegistryKeys(HKEY_CURRENT_USER, kExplorer),
                 (QStringList{"ComDlg32", "RecentDocs", "Shell Folders"}));
        QCOMPARE(f.routines("Software", "").EnumRegistryKeys(HKEY_CURRENT_USER, "Software"),
                 (QStringList{"Microsoft"}));
    }

    // What DeleteRegistryKey, as the cleaners call it, does to the list and what the store
    // answers.
    void deletingTheKeyClearsTheList_data() {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("storedSubkey");
        QTest::addColumn<int>("clearResult");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("clears");
        QTest::addColumn<bool>("existsAfter");
        QTest::newRow("a list") << true << false << false << int(ERROR_SUCCESS)
                                << int(ERROR_SUCCESS) << 1 << true;
        QTest::newRow("a list and a stored key")
            << true << true << false << int(ERROR_SUCCESS) << int(ERROR_SUCCESS) << 1 << true;
        QTest::newRow("stored only")
            << false << true << false << int(ERROR_SUCCESS) << int(ERROR_SUCCESS) << 0 << false;
        QTest::newRow("nothing") << false << false << false << int(ERROR_SUCCESS)
                                 << int(ERROR_FILE_NOT_FOUND) << 0 << false;
        QTest::newRow("a stored subkey: refused, nothing cleared")
            << true << true << true << int(ERROR_SUCCESS) << int(ERROR_ACCESS_DENIED) << 0 << true;
        QTest::newRow("the list cannot be cleared")
            << true << true << false << int(ERROR_REGISTRY_IO_FAILED)
            << int(ERROR_REGISTRY_IO_FAILED) << 1 << true;
    }
    void deletingTheKeyClearsTheList() {
        QFETCH(bool, listed);
        QFETCH(bool, stored);
        QFETCH(bool, storedSubkey);
        QFETCH(int, clearResult);
        QFETCH(int, result);
        QFETCH(int, clears);
        QFETCH(bool, existsAfter);
        Fixture f;
        if (listed)
            f.recent.list = twoDocuments();
        if (stored)
            f.storeValue(kRecent, "old", "x");
        if (storedSubkey)
            f.storeValue(kRecent + "\\.txt", "old", "x");
        f.recent.clearResult = Result(clearResult);
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, kRecent.toLower()), Result(result));
        QCOMPARE(f.recent.clears, clears);
        QCOMPARE(f.routines(kExplorer, "RecentDocs").KeyExists(), existsAfter);
        if (result == ERROR_SUCCESS) {
            QVERIFY(f.routines(kExplorer, "RecentDocs")
                        .EnumRegistryValues(HKEY_CURRENT_USER, kRecent)
                        .isEmpty());
        }

        // The cleaners' helper goes the same way.
        f.recent.list = twoDocuments();
        f.recent.clears = 0;
        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, kExplorer, "RecentDocs");
        QCOMPARE(f.recent.clears, storedSubkey ? 0 : 1);
    }

    void aKeyAboveAListedKeyIsNotDeleted() {
        Fixture f;
        f.playerList.list = twoDocuments();
        f.player.list = QList<ProvidedValue>();
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, "Software\\Microsoft\\MediaPlayer"),
                 ERROR_ACCESS_DENIED);
        QCOMPARE(
            f.registry->deleteKey(HKEY_CURRENT_USER, "Software\\Microsoft\\MediaPlayer\\Player"),
            ERROR_ACCESS_DENIED);
        QCOMPARE(f.player.clears, 0);
        QCOMPARE(f.playerList.clears, 0);
        // Once the list below is gone, the key above goes.
        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER,
                          "Software\\Microsoft\\MediaPlayer\\Player", "RecentFileList");
        f.playerList.list.reset();
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, "Software\\Microsoft\\MediaPlayer"),
                 ERROR_SUCCESS);
        QCOMPARE(f.player.clears, 1);
    }

    void deletingAValueRemovesTheEntry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("a listed entry")
            << "file:///home/u/B.odt" << int(ERROR_SUCCESS) << QStringList{"file:///home/u/B.odt"};
        QTest::newRow("a stored value") << "MRUListEx" << int(ERROR_SUCCESS) << QStringList{};
        QTest::newRow("nothing of that name")
            << "file:///nowhere" << int(ERROR_FILE_NOT_FOUND) << QStringList{};
    }
    void deletingAValueRemovesTheEntry() {
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(QStringList, removed);
        Fixture f;
        f.recent.list = twoDocuments();
        f.storeValue(kRecent, "MRUListEx", "stored");
        QCOMPARE(f.routines(kExplorer, "RecentDocs").DeleteValue(name), result);
        QCOMPARE(f.recent.removed, removed);
        QCOMPARE(f.routines(kExplorer, "RecentDocs").GetRegistryValue(name), QVariant());
    }

    void writtenValuesGoToTheProviderOrTheStore() {
        Fixture f;
        f.player.list = QList<ProvidedValue>();
        f.player.takes = "Preferences";
        // The key is opened, never created: it exists because a player keeps a setting.
        SetRegistryDword(*f.registry, HKEY_CURRENT_USER, "Software\\Microsoft", "MediaPlayer",
                         "Preferences", "00");
        QCOMPARE(f.player.written.size(), 1);
        QCOMPARE(f.player.written[0].type, quint32(REG_DWORD));
        QCOMPARE(f.player.written[0].data, dwordData(0));
        Handle key = 0;
        QCOMPARE(
            f.store.openKey(HKEY_CURRENT_USER, "Software\\Microsoft\\MediaPlayer", KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);

        // A value the provider does not take is kept in the store, under the key's own name.
        SetRegistryString(*f.registry, HKEY_CURRENT_USER, "Software\\Microsoft", "MediaPlayer",
                          "UserId", "00 00 00 00");
        QCOMPARE(f.routines("Software\\Microsoft", "MediaPlayer").GetRegistryValue("userid"),
                 QVariant("00 00 00 00"));
        QCOMPARE(
            f.store.openKey(HKEY_CURRENT_USER, "Software\\Microsoft\\MediaPlayer", KEY_READ, &key),
            ERROR_SUCCESS);
        f.store.closeKey(key);

        // Without a player the key does not exist and nothing is written.
        Fixture none;
        none.player.takes = "Preferences";
        SetRegistryDword(*none.registry, HKEY_CURRENT_USER, "Software\\Microsoft", "MediaPlayer",
                         "Preferences", "00");
        QVERIFY(none.player.written.isEmpty());
    }

    void handlesKeepTheWindowsRules() {
        Fixture f;
        f.recent.list = twoDocuments();
        Handle key = 0;
        QCOMPARE(f.registry->openKey(HKEY_CURRENT_USER, kRecent, KEY_READ, &key), ERROR_SUCCESS);
        RegistryValue value;
        QCOMPARE(f.registry->setValue(key, "x", REG_SZ, textData("y")), ERROR_ACCESS_DENIED);
        QCOMPARE(f.registry->deleteValue(key, "file:///home/u/a.txt"), ERROR_ACCESS_DENIED);
        QCOMPARE(f.registry->queryValue(key, "file:///home/u/a.txt", 4, &value), ERROR_MORE_DATA);
        QCOMPARE(value.size, quint32(textData("file:///home/u/a.txt").size()));
        QString name;
        QCOMPARE(f.registry->enumValue(key, 2, AnyRoom, &name, &value), ERROR_NO_MORE_ITEMS);

        // The list gone, a key the store does not hold is gone with it.
        f.recent.list.reset();
        QCOMPARE(f.registry->queryValue(key, "file:///home/u/a.txt", AnyRoom, &value),
                 ERROR_KEY_DELETED);
        QCOMPARE(f.registry->closeKey(key), ERROR_SUCCESS);
        QCOMPARE(f.registry->closeKey(key), ERROR_INVALID_HANDLE);
        QCOMPARE(
            f.registry->openKey(HKEY_CURRENT_USER, kExplorer + "\\\\RecentDocs", KEY_READ, &key),
            ERROR_BAD_PATHNAME);
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, QString()), ERROR_ACCESS_DENIED);
    }
};

QTEST_GUILESS_MAIN(TestProviderRegistryStore)
#include "tst_providerregistrystore.moc"
