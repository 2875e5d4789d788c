#include <QSysInfo>
#include <QtTest>
#include <memory>

#include "TestWorld.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;

namespace {

// Passes everything to the real store and notes the room of every query, so that a test can
// see how many queries a read took.
class QueryCountingStore final : public RegistryStore {
  public:
    explicit QueryCountingStore(RegistryStore& store) : m_store(store) {}
    QList<quint32> queryRooms;

    Result openKey(Handle parent, const QString& path, quint32 access, Handle* key) override {
        return m_store.openKey(parent, path, access, key);
    }
    Result createKey(Handle parent, const QString& path, quint32 access, Handle* key,
                     bool* created) override {
        return m_store.createKey(parent, path, access, key, created);
    }
    Result closeKey(Handle key) override { return m_store.closeKey(key); }
    Result queryValue(Handle key, const QString& name, quint32 room,
                      RegistryValue* value) override {
        queryRooms.append(room);
        return m_store.queryValue(key, name, room, value);
    }
    Result setValue(Handle key, const QString& name, quint32 type,
                    const QByteArray& data) override {
        return m_store.setValue(key, name, type, data);
    }
    Result deleteKey(Handle parent, const QString& path) override {
        return m_store.deleteKey(parent, path);
    }
    Result deleteValue(Handle key, const QString& name) override {
        return m_store.deleteValue(key, name);
    }
    Result enumKey(Handle key, quint32 index, QString* name) override {
        return m_store.enumKey(key, index, name);
    }
    Result enumValue(Handle key, quint32 index, quint32 room, QString* name,
                     RegistryValue* value) override {
        return m_store.enumValue(key, index, room, name, value);
    }

  private:
    RegistryStore& m_store;
};

const QString kKeyRoot = "Software\\Microsoft\\Internet Explorer";
const QString kSubkey = "Main";
const QString kKey = kKeyRoot + "\\" + kSubkey;

QVariant nothing() {
    return QVariant();
}

}  // namespace

class TestRegistryRoutines : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<SqliteRegistryStore> m_store;

    QProcessEnvironment environment() const {
        QProcessEnvironment environment;
        environment.insert("windir", "/opt/windows");
        environment.insert("APPDATA", "/home/user/data");
        return environment;
    }
    RegistryRoutines routines(RegistryStore* store = nullptr) const {
        RegistryRoutines routines(store ? *store : *m_store, environment());
        routines.setHKEY(HKEY_CURRENT_USER);
        routines.setKeyRoot(kKeyRoot);
        routines.setSubkey(kSubkey);
        return routines;
    }
    void makeKey(const QString& path) {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        m_store->closeKey(key);
    }
    void store(const QString& name, quint32 type, const QByteArray& data,
               const QString& path = kKey) {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(key, name, type, data), ERROR_SUCCESS);
        m_store->closeKey(key);
    }
    RegistryValue stored(const QString& name, const QString& path = kKey) {
        Handle key = 0;
        RegistryValue value;
        if (m_store->openKey(HKEY_CURRENT_USER, path, KEY_READ, &key) == ERROR_SUCCESS) {
            m_store->queryValue(key, name, AnyRoom, &value);
            m_store->closeKey(key);
        }
        return value;
    }
    bool exists(const QString& path) {
        Handle key = 0;
        const bool found =
            m_store->openKey(HKEY_CURRENT_USER, path, KEY_READ, &key) == ERROR_SUCCESS;
        if (found)
            m_store->closeKey(key);
        return found;
    }

  private slots:
    void init() {
        m_world = std::make_unique<TestWorld>();
        QVERIFY(m_world->isValid());
        m_store = std::make_unique<SqliteRegistryStore>(m_world->programFile("registry.db"));
        QVERIFY(m_store->isOpen());
    }
    void cleanup() {
        m_store.reset();
        m_world.reset();
    }

    void startsEmpty() {
        RegistryRoutines fresh(*m_store, environment());
        QCOMPARE(fresh.HKEY(), 0u);
        QCOMPARE(fresh.KeyRoot(), QString());
        QCOMPARE(fresh.subkey(), QString());
    }

    void readsMissingKeysAndValues_data() {
        QTest::addColumn<bool>("keyThere");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no key, no default") << false << nothing() << QVariant("Error!");
        QTest::newRow("no key, a default")
            << false << QVariant("about:blank") << QVariant("Error!");
        QTest::newRow("no value, no default") << true << nothing() << nothing();
        QTest::newRow("no value, a default")
            << true << QVariant("about:blank") << QVariant("about:blank");
    }
    void readsMissingKeysAndValues() {
        QFETCH(bool, keyThere);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);
        if (keyThere)
            makeKey(kKey);
        QCOMPARE(routines().GetRegistryValue("Start Page", defaultValue), expected);
        QCOMPARE(routines().KeyExists(), keyThere);
    }

    void readsLongTextInOneOrTwoQueries_data() {
        QTest::addColumn<int>("size");  // bytes stored, terminating zero included
        QTest::addColumn<QList<quint32>>("rooms");
        QTest::newRow("1024 bytes") << 1024 << QList<quint32>{1024};
        QTest::newRow("1025 bytes") << 1025 << QList<quint32>{1024, 1025};
        QTest::newRow("10000 bytes") << 10000 << QList<quint32>{1024, 10000};
    }
    void readsLongTextInOneOrTwoQueries() {
        QFETCH(int, size);
        QFETCH(QList<quint32>, rooms);
        QString text(size - 1, 'a');
        text[size - 2] = 'z';
        store("Long", REG_SZ, textData(text));
        QueryCountingStore counting(*m_store);
        QCOMPARE(routines(&counting).GetRegistryValue("Long", "default"), QVariant(text));
        QCOMPARE(counting.queryRooms, rooms);
    }

    void readsEachType_data() {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QVariant>("read");  // with the default "dflt"
        QTest::addColumn<QVariant>("listed");
        const QByteArray multi("one\0two\0\0", 9);
        QTest::newRow("text") << quint32(REG_SZ) << textData("http://a/") << QVariant("http://a/")
                              << QVariant("http://a/");
        QTest::newRow("empty text")
            << quint32(REG_SZ) << textData("") << QVariant("") << QVariant("");
        QTest::newRow("text of size 0")
            << quint32(REG_SZ) << QByteArray() << QVariant("dflt") << QVariant("");
        QTest::newRow("text without its zero")
            << quint32(REG_SZ) << QByteArray("Grü\xc3\x9f") << QVariant("Grüß") << QVariant("Grüß");
        QTest::newRow("expandable")
            << quint32(REG_EXPAND_SZ) << textData("%WINDIR%\\x;%missing%;%APPDATA%%;100%")
            << QVariant("/opt/windows\\x;%missing%;/home/user/data%;100%")
            << QVariant("/opt/windows\\x;%missing%;/home/user/data%;100%");
        QTest::newRow("expandable of size 0")
            << quint32(REG_EXPAND_SZ) << QByteArray() << QVariant("dflt") << QVariant("");
        QTest::newRow("binary") << quint32(REG_BINARY) << QByteArray("\x0a\xff\x01", 3)
                                << QVariant(QByteArray("\x0a\xff\x01", 3)) << QVariant("0A FF 01");
        QTest::newRow("empty binary")
            << quint32(REG_BINARY) << QByteArray() << QVariant(QByteArray()) << QVariant("");
        QTest::newRow("dword") << quint32(REG_DWORD) << dwordData(0x12345678)
                               << QVariant(0x12345678) << QVariant(0x12345678);
        QTest::newRow("negative dword")
            << quint32(REG_DWORD) << dwordData(0xFFFFFFFEu) << QVariant(-2) << QVariant(-2);
        QTest::newRow("multiple texts")
            << quint32(REG_MULTI_SZ) << multi << QVariant(QString::fromLatin1("one\0two", 7))
            << QVariant("one,two");
        QTest::newRow("multiple, first empty")
            << quint32(REG_MULTI_SZ) << QByteArray("\0two\0\0", 6) << QVariant("dflt")
            << QVariant(",two");
        QTest::newRow("multiple, none")
            << quint32(REG_MULTI_SZ) << QByteArray("\0", 1) << QVariant("dflt") << QVariant("");
        QTest::newRow("other type")
            << quint32(REG_QWORD) << QByteArray(8, '\x01') << QVariant("dflt") << QVariant("");
    }
    void readsEachType() {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(QVariant, read);
        QFETCH(QVariant, listed);
        store("Value", type, data);
        const QVariant got = routines().GetRegistryValue("value", "dflt");
        QCOMPARE(got, read);
        QCOMPARE(got.typeId(), read.typeId());
        const QList<RegistryRoutines::ValueItem> items =
            routines().EnumRegistryValues(HKEY_CURRENT_USER, kKey);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].first, "Value");
        QCOMPARE(items[0].second, listed);
        QCOMPARE(items[0].second.typeId(), listed.typeId());
    }

    void listsInTheRegistrysOrder() {
        for (const char* name : {"zulu", "Alpha", "mike"}) {
            makeKey(kKey + "\\" + name);
            store(name, REG_SZ, textData(name));
        }
        const QByteArray big(5000, '\x7f');
        store("Big", REG_BINARY, big);
        const RegistryRoutines r = routines();
        QCOMPARE(r.EnumRegistryKeys(HKEY_CURRENT_USER, kKey),
                 (QStringList{"Alpha", "mike", "zulu"}));
        const QList<RegistryRoutines::ValueItem> items =
            r.EnumRegistryValues(HKEY_CURRENT_USER, kKey);
        QStringList names;
        for (const auto& item : items)
            names << item.first;
        QCOMPARE(names, (QStringList{"zulu", "Alpha", "mike", "Big"}));
        // Larger than the listing's first room, read whole.
        QCOMPARE(items[3].second.toString(), QString(big.toHex(' ').toUpper()));

        QCOMPARE(r.EnumRegistryKeys(HKEY_CURRENT_USER, ""), QStringList{"Software"});
        QCOMPARE(r.EnumRegistryKeys(HKEY_CURRENT_USER, "Software\\Missing"), QStringList());
        QCOMPARE(r.EnumRegistryValues(HKEY_CURRENT_USER, "Software\\Missing").size(), 0);
    }

    void writesAndReadsBackText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << "http://www.example.com/start page.html?q=1&r=%20";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  00 00 00 00  ";
        QTest::newRow("non-ASCII") << "Grüße, Ærøskøbing, 東京, ☃ 🎉";
    }
    void writesAndReadsBackText() {
        QFETCH(QString, text);
        makeKey(kKey);
        SetRegistryString(*m_store, HKEY_CURRENT_USER, kKeyRoot, kSubkey, "Start Page", text);
        QCOMPARE(stored("Start Page").type, quint32(REG_SZ));
        QCOMPARE(stored("Start Page").data, textData(text));
        QCOMPARE(routines().GetRegistryValue("Start Page"), QVariant(text));
    }

    void writesEachType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("data");  // empty: nothing written
        QTest::newRow("dword from \"00\"") << int(REG_DWORD) << QVariant("00") << dwordData(0);
        QTest::newRow("dword from \"0\"") << int(REG_DWORD) << QVariant("0") << dwordData(0);
        QTest::newRow("dword from text") << int(REG_DWORD) << QVariant(" 259 ") << dwordData(259);
        QTest::newRow("dword from number")
            << int(REG_DWORD) << QVariant(-1) << dwordData(0xFFFFFFFFu);
        QTest::newRow("dword rounds half to even")
            << int(REG_DWORD) << QVariant("2.5") << dwordData(2);
        QTest::newRow("dword from words") << int(REG_DWORD) << QVariant("zero") << QByteArray();
        QTest::newRow("dword too large")
            << int(REG_DWORD) << QVariant("2147483648") << QByteArray();
        QTest::newRow("expandable")
            << int(REG_EXPAND_SZ) << QVariant("%windir%") << textData("%windir%");
        QTest::newRow("multiple") << int(REG_MULTI_SZ) << QVariant(QString::fromLatin1("a\0b\0", 4))
                                  << QByteArray("a\0b\0\0", 5);
        QTest::newRow("binary") << int(REG_BINARY) << QVariant(QByteArray("\0\xff", 2))
                                << QByteArray("\0\xff", 2);
        QTest::newRow("unknown type") << 11 << QVariant("1") << QByteArray();
    }
    void writesEachType() {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, data);
        makeKey(kKey);
        QCOMPARE(routines().SetRegistryValue("v", value, type), !data.isEmpty());
        const RegistryValue written = stored("v");
        QCOMPARE(written.data, data);
        QCOMPARE(written.type, data.isEmpty() ? quint32(REG_NONE) : quint32(type));
    }

    void dwordThenStringReplacesTheValue() {
        makeKey("Software\\Microsoft\\MediaPlayer");
        SetRegistryDword(*m_store, HKEY_CURRENT_USER, "Software\\Microsoft", "MediaPlayer",
                         "Preferences", "00");
        RegistryValue value = stored("Preferences", "Software\\Microsoft\\MediaPlayer");
        QCOMPARE(value.type, quint32(REG_DWORD));
        QCOMPARE(value.data, QByteArray(4, '\0'));
        SetRegistryString(*m_store, HKEY_CURRENT_USER, "Software\\Microsoft", "MediaPlayer",
                          "Preferences", "00 00 00 00");
        value = stored("Preferences", "Software\\Microsoft\\MediaPlayer");
        QCOMPARE(value.type, quint32(REG_SZ));
        QCOMPARE(value.data, textData("00 00 00 00"));
    }

    void helpersNeverCreateKeys() {
        makeKey("Software\\Policies");
        SetRegistryString(*m_store, HKEY_CURRENT_USER, kKeyRoot, kSubkey, "Start Page", "x");
        SetRegistryDword(*m_store, HKEY_CURRENT_USER,
                         "Software\\Policies\\Microsoft\\Internet Explorer", "Control Panel",
                         "FormSuggest", "0");
        QVERIFY(!exists("Software\\Microsoft"));
        QVERIFY(!exists("Software\\Policies\\Microsoft"));
        QVERIFY(!routines().SetRegistryValue("Start Page", "x", REG_SZ));
        QCOMPARE(routines().GetRegistryValue("Start Page"), QVariant("Error!"));
    }

    void createsKeys() {
        RegistryRoutines r = routines();
        QCOMPARE(r.CreateKey(), "0");
        QVERIFY(r.KeyExists());
        QCOMPARE(r.CreateKey("Other\\Deeper"), "0");
        QVERIFY(exists(kKeyRoot + "\\Other\\Deeper"));
        QCOMPARE(r.CreateKey(), "0");  // an existing key opens
        r.setKeyRoot("\\Leading");
        QCOMPARE(r.CreateKey(), "");
    }

    void deletesKeysWithoutSubkeysOnly() {
        store("url1", REG_SZ, textData("http://a/"), kKeyRoot + "\\TypedURLs");
        store("x", REG_SZ, textData("y"), kKeyRoot + "\\Parent\\Child");
        DeleteRegistryKey(*m_store, HKEY_CURRENT_USER, kKeyRoot, "TypedURLs");
        QVERIFY(!exists(kKeyRoot + "\\TypedURLs"));
        makeKey(kKeyRoot + "\\TypedURLs");
        QCOMPARE(routines().EnumRegistryValues(HKEY_CURRENT_USER, kKeyRoot + "\\TypedURLs").size(),
                 0);

        DeleteRegistryKey(*m_store, HKEY_CURRENT_USER, kKeyRoot, "Parent");
        QVERIFY(exists(kKeyRoot + "\\Parent\\Child"));

        // A missing key: nothing happens, nothing is reported.
        DeleteRegistryKey(*m_store, HKEY_CURRENT_USER, kKeyRoot, "Missing");
        DeleteRegistryKey(*m_store, HKEY_CURRENT_USER, "Software\\Kazaa", "Search");
        QCOMPARE(routines().EnumRegistryKeys(HKEY_CURRENT_USER, kKeyRoot),
                 (QStringList{"Parent", "TypedURLs"}));
    }

    void deletesValues() {
        QCOMPARE(routines().DeleteValue("v"), int(ERROR_FILE_NOT_FOUND));  // no key
        store("v", REG_SZ, textData("x"));
        QCOMPARE(routines().DeleteValue("V"), int(ERROR_SUCCESS));
        QCOMPARE(routines().DeleteValue("v"), int(ERROR_FILE_NOT_FOUND));
    }

    void remoteOnThisMachineOnly_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("dot") << "." << true;
        QTest::newRow("localhost") << "LocalHost" << true;
        QTest::newRow("host name") << QSysInfo::machineHostName().toUpper() << true;
        QTest::newRow("host name with backslashes") << "\\\\" + QSysInfo::machineHostName() << true;
        QTest::newRow("another machine") << "fileserver.invalid" << false;
    }
    void remoteOnThisMachineOnly() {
        QFETCH(QString, machine);
        QFETCH(bool, reachable);
        store("Start Page", REG_SZ, textData("http://home/"));
        makeKey("Software\\Other");
        RegistryRoutines r = routines();
        QCOMPARE(r.ReadRemoteRegistryValue(machine, HKEY_CURRENT_USER, "Start Page"),
                 reachable ? QVariant("http://home/") : QVariant("Error!"));
        QCOMPARE(r.WriteRemoteRegistryValue(machine, HKEY_CURRENT_USER, "N", 7, REG_DWORD,
                                            QString("Software\\Other")),
                 reachable);
        QCOMPARE(stored("N", "Software\\Other").data, reachable ? dwordData(7) : QByteArray());
        if (!reachable)
            return;
        // Reached, but the key or the value is not there: nothing, not "Error!".
        QCOMPARE(r.ReadRemoteRegistryValue(machine, HKEY_CURRENT_USER, "Missing"), nothing());
        QCOMPARE(r.ReadRemoteRegistryValue(machine, HKEY_CURRENT_USER, "Start Page",
                                           QString("Software\\Missing")),
                 nothing());
        QVERIFY(!r.WriteRemoteRegistryValue(machine, HKEY_CURRENT_USER, "N", 7, REG_DWORD,
                                            QString("Software\\Missing")));
        QVERIFY(!exists("Software\\Missing"));
    }

    void trimNull_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NUL third of five") << QString::fromLatin1("ab\0de", 5) << "ab";
        QTest::newRow("no NUL") << "abcde"
                                << "abcde";
        QTest::newRow("NUL first") << QString::fromLatin1("\0abc", 4) << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void trimNull() {
        QFETCH(QString, item);
        QFETCH(QString, expected);
        QCOMPARE(RegistryRoutines::TrimNull(item), expected);
        QCOMPARE(item, expected);
    }
};

QTEST_GUILESS_MAIN(TestRegistryRoutines)
#include "tst_registryroutines.moc"
