#include <QTest>
#include <memory>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/CleanRun.h"
#include "cleaning/CleanRunWindow.h"
#include "cleaning/RegistryCleaners.h"
#include "desktop/Clipboard.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;
using Box = Options::Box;

namespace {

// Counts its clears; with a refusal, it keeps what it holds, as a desktop may.
class CountingClipboard : public Clipboard {
  public:
    bool clear(QString* whyNot) override {
        ++clears;
        *whyNot = refusal;
        return refusal.isEmpty();
    }
    int clears = 0;
    QString refusal;
};

const QString kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const QString kBrowser = "Software\\Microsoft\\Internet Explorer\\";
const QString kPolicies = "Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel";
const QString kMediaPlayer = "Software\\Microsoft\\MediaPlayer";
const QString kPlayer = "Software\\Microsoft\\MediaPlayer\\Player\\";
const QString kKazaa = "Software\\Kazaa\\";

// The lists every cleaner removes, and neighbours of theirs that must stay.
const QStringList kSeededKeys = {
    kExplorer + "RecentDocs",
    kExplorer + "RunMRU",
    kExplorer + "Doc Find Spec MRU",
    kExplorer + "Shell Folders",
    kBrowser + "TypedURLs",
    kBrowser + "Main",
    kPolicies,
    kPlayer + "RecentFileList",
    kPlayer + "RecentURLList",
    kPlayer + "Settings",
    kMediaPlayer + "\\Radio\\MRUList",
    kMediaPlayer + "\\Radio\\Stations",
    kKazaa + "Kazaa Media Desktop\\Recent File List",
    kKazaa + "Kazaa Media Desktop\\Settings",
    kKazaa + "Search",
};

struct SeededValue {
    QString key;
    QString name;
    quint32 type;
    QByteArray data;
};

const QList<SeededValue> kSeededValues = {
    {kPolicies, "FormSuggest", REG_SZ, textData("yes")},
    {kMediaPlayer, "Preferences", REG_BINARY, QByteArray("\x01\x02\x03", 3)},
    {kBrowser + "Main", "Start Page", REG_SZ, textData("https://example.org/")},
    {kBrowser + "TypedURLs", "url1", REG_SZ, textData("https://typed.example/")},
};

const QString kKazaaLine = "Cleaned the Kazaa Recent Files";

}  // namespace

class TestRegistryCleaners : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<SqliteRegistryStore> m_store;
    QuietWindow m_window;
    Options m_options;
    RecordingStatus m_status;
    CountingClipboard m_clipboard;
    ScriptedDialogs m_dialogs;
    FakeRestart m_restart;
    FakeClock m_clock;

    void seed() {
        for (const QString& path : kSeededKeys) {
            Handle key = 0;
            QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key),
                     ERROR_SUCCESS);
            QCOMPARE(m_store->setValue(key, "entry", REG_SZ, textData("trace")), ERROR_SUCCESS);
            m_store->closeKey(key);
        }
        for (const SeededValue& value : kSeededValues) {
            Handle key = 0;
            QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, value.key, KEY_ALL_ACCESS, &key),
                     ERROR_SUCCESS);
            QCOMPARE(m_store->setValue(key, value.name, value.type, value.data), ERROR_SUCCESS);
            m_store->closeKey(key);
        }
    }
    bool keyExists(const QString& path) {
        Handle key = 0;
        if (m_store->openKey(HKEY_CURRENT_USER, path, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        m_store->closeKey(key);
        return true;
    }
    RegistryValue valueOf(const QString& path, const QString& name) {
        RegistryValue value;
        Handle key = 0;
        if (m_store->openKey(HKEY_CURRENT_USER, path, KEY_READ, &key) != ERROR_SUCCESS)
            return value;
        m_store->queryValue(key, name, AnyRoom, &value);
        m_store->closeKey(key);
        return value;
    }
    void runWithTicked(const QList<Box>& boxes) {
        WorkStop stop;
        CleanRun run(m_window, m_options, m_status, m_dialogs, m_restart, m_clock, stop);
        RegistryCleaners::plugInto(run, *m_store, m_status, m_clipboard);
        tickOnly(m_options, boxes);
        run.RunCleaners();
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        QVERIFY(m_world->isValid());
        m_store = std::make_unique<SqliteRegistryStore>(m_world->programFile("registry.db"));
        QVERIFY(m_store->isOpen());
        m_status = RecordingStatus();
        m_clipboard = CountingClipboard();
    }
    void cleanup() {
        m_store.reset();
        m_world.reset();
    }

    void eachCleanerDoesItsRowOnly_data() {
        QTest::addColumn<Box>("box");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("writtenKey");
        QTest::addColumn<QString>("writtenName");
        QTest::addColumn<uint>("writtenType");
        QTest::addColumn<QByteArray>("writtenData");
        QTest::addColumn<int>("clipboardClears");
        QTest::addColumn<QStringList>("lines");

        const QStringList none;
        QTest::newRow("CleanAutoComplete")
            << Box::IeAutoComplete << none << kPolicies << "FormSuggest" << uint(REG_DWORD)
            << dwordData(0) << 0 << QStringList{"Cleaned the Auto Complete List of files    "};
        QTest::newRow("CleanTypedURLs")
            << Box::IeTypedUrls << QStringList{kBrowser + "TypedURLs"} << ""
            << "" << 0u << QByteArray() << 0
            << QStringList{"Cleaned the Typed URLs of Internet Explorer"};
        QTest::newRow("ClearClipboard")
            << Box::Clipboard << none << ""
            << "" << 0u << QByteArray() << 1 << QStringList{"Cleaned the Clipboard    "};
        QTest::newRow("CleanRecentDocuments")
            << Box::RecentDocuments << QStringList{kExplorer + "RecentDocs"} << ""
            << "" << 0u << QByteArray() << 0 << QStringList{"Cleaned Recent Document List"};
        QTest::newRow("CleanRunHistory")
            << Box::RunHistory << QStringList{kExplorer + "RunMRU"} << ""
            << "" << 0u << QByteArray() << 0
            << QStringList{"Cleaned the List of Files in Start -> Run"};
        QTest::newRow("CleanFindHistory")
            << Box::FindHistory << QStringList{kExplorer + "Doc Find Spec MRU"} << ""
            << "" << 0u << QByteArray() << 0 << QStringList{"Cleaned the Find History"};
        QTest::newRow("CleanMediaPlayerRecentFiles")
            << Box::MediaPlayerRecentFiles << QStringList{kPlayer + "RecentFileList"} << ""
            << "" << 0u << QByteArray() << 0
            << QStringList{"Cleaned the Media Player Most Recently Used Files"};
        QTest::newRow("CleanMediaPlayerPlaylist")
            << Box::MediaPlayerPlaylist
            << QStringList{kPlayer + "RecentURLList", kPlayer + "RecentFileList",
                           kMediaPlayer + "\\Radio\\MRUList"}
            << ""
            << "" << 0u << QByteArray() << 0
            << QStringList{"Cleaned the Media Player Recently Played List"};
        QTest::newRow("DisableMediaPlayerRecentFiles")
            << Box::DisableMediaPlayerRecentFiles << none << kMediaPlayer << "Preferences"
            << uint(REG_DWORD) << dwordData(0) << 0 << none;
        QTest::newRow("DisableMediaPlayerUserIdentifier")
            << Box::DisableMediaPlayerUserIdentifier << none << kMediaPlayer << "Preferences"
            << uint(REG_SZ) << textData("00 00 00 00") << 0 << none;
        QTest::newRow("CleanKazaaRecentFiles")
            << Box::KazaaRecentFiles
            << QStringList{kKazaa + "Kazaa Media Desktop\\Recent File List"} << ""
            << "" << 0u << QByteArray() << 0 << QStringList{kKazaaLine};
        QTest::newRow("CleanKazaaSearches")
            << Box::KazaaSearches << QStringList{kKazaa + "Search"} << ""
            << "" << 0u << QByteArray() << 0 << QStringList{kKazaaLine};
    }
    void eachCleanerDoesItsRowOnly() {
        QFETCH(Box, box);
        QFETCH(QStringList, removed);
        QFETCH(QString, writtenKey);
        QFETCH(QString, writtenName);
        QFETCH(uint, writtenType);
        QFETCH(QByteArray, writtenData);
        QFETCH(int, clipboardClears);
        QFETCH(QStringList, lines);

        seed();
        runWithTicked({box});

        for (const QString& path : kSeededKeys)
            QVERIFY2(keyExists(path) != removed.contains(path), qPrintable(path));
        for (const SeededValue& seeded : kSeededValues) {
            if (removed.contains(seeded.key))
                continue;
            const bool written = seeded.key == writtenKey && seeded.name == writtenName;
            const RegistryValue value = valueOf(seeded.key, seeded.name);
            QCOMPARE(value.type, written ? writtenType : seeded.type);
            QCOMPARE(value.data, written ? writtenData : seeded.data);
        }
        QCOMPARE(m_clipboard.clears, clipboardClears);
        QCOMPARE(m_status.lines, lines);
    }

    // A clipboard the desktop kept is told in the category's line, the closing status and the
    // last message, never as cleaned or as a plain "finished".
    void aClipboardTheDesktopKeptIsTold() {
        m_clipboard.refusal = "the desktop kept what it held";
        WorkStop stop;
        CleanRun run(m_window, m_options, m_status, m_dialogs, m_restart, m_clock, stop);
        RegistryCleaners::plugInto(run, *m_store, m_status, m_clipboard);
        tickOnly(m_options, {Box::Clipboard, Box::RunHistory});
        m_dialogs.answerQuestion(true);
        m_dialogs.answerQuestion(false);
        run.CleanNow();

        const QString line = "Could not clear the Clipboard: the desktop kept what it held.";
        QCOMPARE(m_status.lines, (QStringList{line, "Cleaned the List of Files in Start -> Run",
                                              "Not everything was cleaned:\r\n" + line +
                                                  "\r\nPlease restart your pc"}));
        QCOMPARE(run.notCleaned(CleanCategories::Step::Clipboard), line);
        QCOMPARE(run.notCleaned(CleanCategories::Step::RunHistory), QString());
        const QStringList texts = m_dialogs.texts();
        QVERIFY2(std::any_of(texts.begin(), texts.end(),
                             [&](const QString& text) { return text.contains(line); }),
                 qPrintable(texts.join(" | ")));

        // The next run starts afresh.
        m_clipboard.refusal.clear();
        m_dialogs.answerQuestion(true);
        m_dialogs.answerQuestion(false);
        run.CleanNow();
        QCOMPARE(m_status.lines.last(),
                 QString("Finished cleaning the system\r\nPlease restart your pc"));
        QCOMPARE(run.notCleaned(CleanCategories::Step::Clipboard), QString());
    }

    void bothMediaPlayerBoxesLeaveTheText() {
        seed();
        runWithTicked({Box::DisableMediaPlayerUserIdentifier, Box::DisableMediaPlayerRecentFiles});
        const RegistryValue value = valueOf(kMediaPlayer, "Preferences");
        QCOMPARE(value.type, quint32(REG_SZ));
        QCOMPARE(value.data, textData("00 00 00 00"));
    }

    void missingKeysStillGiveTheirLines_data() {
        QTest::addColumn<QList<Box>>("boxes");
        QTest::addColumn<QStringList>("lines");

        QList<Box> everyBox;
        for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
            if (category.box)
                everyBox << *category.box;
        }
        QTest::newRow("every box") << everyBox
                                   << QStringList{"Cleaned the Auto Complete List of files    ",
                                                  "Cleaned the Typed URLs of Internet Explorer",
                                                  "Cleaned the Clipboard    ",
                                                  "Cleaned Recent Document List",
                                                  "Cleaned the List of Files in Start -> Run",
                                                  "Cleaned the Find History",
                                                  "Cleaned the Media Player Most Recently Used "
                                                  "Files",
                                                  "Cleaned the Media Player Recently Played List",
                                                  kKazaaLine,
                                                  kKazaaLine};
        QTest::newRow("both Kazaa boxes") << QList<Box>{Box::KazaaRecentFiles, Box::KazaaSearches}
                                          << QStringList{kKazaaLine, kKazaaLine};
    }
    void missingKeysStillGiveTheirLines() {
        QFETCH(QList<Box>, boxes);
        QFETCH(QStringList, lines);

        runWithTicked(boxes);

        QCOMPARE(m_status.lines, lines);
        // Values are written only into keys that exist: nothing was created.
        QString name;
        QCOMPARE(m_store->enumKey(HKEY_CURRENT_USER, 0, &name), ERROR_NO_MORE_ITEMS);
    }

    // Mounted over the desktop's real lists, the cleaners empty them and still show exactly their
    // lines; the user-identifier text stays in the private store.
    void theDesktopsRealListsAreCleaned() {
        const QByteArray xbelHead =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n"
            "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
            "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n>\n";
        const auto bookmark = [](const char* href, const char* program) {
            return QByteArray("  <bookmark href=\"") + href +
                   "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
                   "        <bookmark:applications>\n"
                   "          <bookmark:application name=\"x\" exec=\"&apos;" +
                   program +
                   " %u&apos;\" count=\"1\"/>\n        </bookmark:applications>\n"
                   "      </metadata>\n    </info>\n  </bookmark>\n";
        };
        m_world->writeFile("data/recently-used.xbel",
                           xbelHead + bookmark("file:///a.txt", "gedit") +
                               bookmark("file:///b.mp4", "totem") + "</xbel>");
        m_world->writeFile("data/RecentDocuments/a.txt.desktop",
                           "[Desktop Entry]\nType=Link\nURL[$e]=file:///a.txt\n");
        const QByteArray vlcOther = "[General]\nfiledialog-path=/home\n\n[RecentsMRL]\n";
        m_world->writeFile("config/vlc/vlc-qt-interface.conf",
                           vlcOther + "list=file:///c.mkv, http://example.org/s\ntimes=0, 0\n");
        m_world->writeFile("config/vlc/vlcrc", "[qt] # Qt interface\n#qt-recentplay=1\n");

        LeftAloneStores leftAlone;
        DesktopKeyProviders providers(m_world->paths(), leftAlone);
        ProviderRegistryStore registry(*m_store, providers.all());
        WorkStop stop;
        CleanRun run(m_window, m_options, m_status, m_dialogs, m_restart, m_clock, stop);
        RegistryCleaners::plugInto(run, registry, m_status, m_clipboard);
        tickOnly(m_options,
                 {Box::RecentDocuments, Box::MediaPlayerRecentFiles, Box::MediaPlayerPlaylist,
                  Box::DisableMediaPlayerRecentFiles, Box::DisableMediaPlayerUserIdentifier});
        run.RunCleaners();

        QCOMPARE(m_status.lines, (QStringList{"Cleaned Recent Document List",
                                              "Cleaned the Media Player Most Recently Used Files",
                                              "Cleaned the Media Player Recently Played List"}));
        QCOMPARE(m_world->readFile("data/recently-used.xbel"), xbelHead + "</xbel>");
        QVERIFY(QDir(m_world->path("data/RecentDocuments")).isEmpty());
        QCOMPARE(m_world->readFile("config/vlc/vlc-qt-interface.conf"), vlcOther);
        QCOMPARE(m_world->readFile("config/vlc/vlcrc"), "[qt] # Qt interface\nqt-recentplay=0\n");
        const RegistryValue value = valueOf(kMediaPlayer, "Preferences");
        QCOMPARE(value.type, quint32(REG_SZ));
        QCOMPARE(value.data, textData("00 00 00 00"));
    }
};

QTEST_GUILESS_MAIN(TestRegistryCleaners)
#include "tst_registrycleaners.moc"
