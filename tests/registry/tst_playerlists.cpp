#include <QtTest>

#include "DesktopListFixtures.h"
#include "TestWorld.h"
#include "browser/LeftAloneStores.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;
using namespace DesktopListFixtures;

namespace {

const QString kMicrosoft = "Software\\Microsoft";
const QString kPlayer = "Software\\Microsoft\\MediaPlayer\\Player";
const QString kVlcConf = "config/vlc/vlc-qt-interface.conf";
const QString kVlcrcPath = "config/vlc/vlcrc";
const QString kSmplayer = "config/smplayer/smplayer.ini";
const QString kWatchLater = "state/mpv/watch_later/";
const QString kOldWatchLater = "config/mpv/watch_later/";
const QString kXbel = "data/recently-used.xbel";

const QByteArray kVlc = kVlcHead + kVlcList + kVlcTimes + kVlcTail;
const QByteArray kSmplayerIni =
    kSmplayerHead + kSmplayerRecents + kSmplayerMax + kSmplayerUrls + kSmplayerTail;
const QString kVlcOddName =
    QString("file:///home/u/Videos/") + QChar(0x10D7) + QChar(0x5D9) + ".mkv";

struct Fixture {
    Fixture() { registry = std::make_unique<ProviderRegistryStore>(store, providers.all()); }
    TestWorld world;
    SqliteRegistryStore store{world.programFile("registry.db")};
    LeftAloneStores leftAlone;
    DesktopKeyProviders providers{world.paths(), leftAlone};
    std::unique_ptr<ProviderRegistryStore> registry;

    void writeEveryPlayer() {
        world.writeFile(kVlcConf, kVlc);
        world.writeFile(kSmplayer, kSmplayerIni);
        world.writeFile(kWatchLater + "0A1B2C3D4E5F60718293A4B5C6D7E8F9",
                        watchLater("/home/u/Videos/film.mkv"));
        world.writeFile(kOldWatchLater + "F9E8D7C6B5A4938271605F4E3D2C1B0A", watchLater({}));
        world.writeFile(kXbel, xbel({kXbelGedit, kXbelTotem, kXbelCelluloid, kXbelOffice}));
    }
    QStringList names(const QString& key) {
        RegistryRoutines routines(*registry, QProcessEnvironment());
        QStringList listed;
        for (const RegistryRoutines::ValueItem& item :
             routines.EnumRegistryValues(HKEY_CURRENT_USER, kPlayer + "\\" + key))
            listed << item.first;
        return listed;
    }
    RegistryRoutines playerKey(const QString& key) {
        RegistryRoutines routines(*registry, QProcessEnvironment());
        routines.setHKEY(HKEY_CURRENT_USER);
        routines.setKeyRoot(kPlayer);
        routines.setSubkey(key);
        return routines;
    }
    QStringList folder(const QString& relative) {
        return QDir(world.path(relative)).entryList(QDir::Files);
    }
};

}  // namespace

class TestPlayerLists : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listsWhatThePlayersKeep() {
        Fixture f;
        QVERIFY(!f.playerKey("RecentFileList").KeyExists());
        f.writeEveryPlayer();
        QCOMPARE(
            f.names("RecentFileList"),
            (QStringList{"file:///home/u/Videos/holiday.mp4", "file:///home/u/Videos/a,b.mkv",
                         kVlcOddName, "/home/u/Music/song.ogg", "/home/u/Videos/film.mkv",
                         "F9E8D7C6B5A4938271605F4E3D2C1B0A", "file:///home/u/Videos/talk.webm"}));
        QCOMPARE(f.names("RecentURLList"),
                 (QStringList{"https://example.org/live.m3u8", "https://example.org/talk.webm",
                              "https://example.org/radio.pls"}));
    }

    // The two Media Player cleaners, in their order: the address list, then the file list.
    void theCleanersEmptyEveryListAndKeepTheRest() {
        Fixture f;
        f.writeEveryPlayer();
        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, kPlayer, "RecentURLList");
        QVERIFY(f.names("RecentURLList").isEmpty());
        QCOMPARE(f.world.readFile(kSmplayer),
                 kSmplayerHead + "recents=/home/u/Music/song.ogg\n" + kSmplayerMax + kSmplayerTail);
        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, kPlayer, "RecentFileList");
        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, "Software\\Microsoft\\MediaPlayer\\Radio",
                          "MRUList");
        QVERIFY(f.names("RecentFileList").isEmpty());
        QCOMPARE(f.world.readFile(kVlcConf), kVlcHead + kVlcTail);
        QCOMPARE(f.world.readFile(kSmplayer), kSmplayerHead + kSmplayerMax + kSmplayerTail);
        QVERIFY(f.folder(kWatchLater).isEmpty());
        QVERIFY(f.folder(kOldWatchLater).isEmpty());
        QCOMPARE(f.world.readFile(kXbel), xbel({kXbelGedit, kXbelOffice}));
    }

    void deletingOneValueKeepsTheOtherItemsAsWritten_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("vlcAfter");
        QTest::newRow("a quoted item and its play position")
            << "RecentFileList"
            << "file:///home/u/Videos/a,b.mkv"
            << kVlcHead +
                   "list=file:///home/u/Videos/holiday.mp4, https://example.org/live.m3u8, "
                   "file:///home/u/Videos/\\x10d7\\x5d9.mkv\n"
                   "times=0, 0, 500\n" +
                   kVlcTail;
        QTest::newRow("an escaped item") << "RecentFileList" << kVlcOddName
                                         << kVlcHead +
                                                "list=file:///home/u/Videos/holiday.mp4, "
                                                "https://example.org/live.m3u8, "
                                                "\"file:///home/u/Videos/a,b.mkv\"\n"
                                                "times=0, 0, 12000\n" +
                                                kVlcTail;
        QTest::newRow("an address") << "RecentURLList"
                                    << "https://example.org/live.m3u8"
                                    << kVlcHead +
                                           "list=file:///home/u/Videos/holiday.mp4, "
                                           "\"file:///home/u/Videos/a,b.mkv\", "
                                           "file:///home/u/Videos/\\x10d7\\x5d9.mkv\n"
                                           "times=0, 12000, 500\n" +
                                           kVlcTail;
    }
    void deletingOneValueKeepsTheOtherItemsAsWritten() {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QByteArray, vlcAfter);
        Fixture f;
        f.world.writeFile(kVlcConf, kVlc);
        QCOMPARE(f.playerKey(key).DeleteValue(name), int(ERROR_SUCCESS));
        QCOMPARE(f.world.readFile(kVlcConf), vlcAfter);
    }

    // A store that is a link or damaged is left as it was, and the deletion says so; the other
    // players' lists are cleaned all the same.
    void aStoreThatCannotBeCleanedIsLeftAlone_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a link at VLC's file") << "vlc link";
        QTest::newRow("a quote left open in VLC's list") << "vlc damaged";
        QTest::newRow("a link at mpv's folder") << "mpv link";
    }
    void aStoreThatCannotBeCleanedIsLeftAlone() {
        QFETCH(QString, fault);
        Fixture f;
        f.writeEveryPlayer();
        QByteArray vlc = kVlc;
        if (fault == "vlc damaged")
            vlc = kVlcHead + "list=\"file:///home/u/a.mkv, file:///b.mkv\n" + kVlcTail;
        if (fault == "vlc link") {
            f.world.writeFile("elsewhere/vlc.conf", vlc);
            QFile::remove(f.world.path(kVlcConf));
            QVERIFY(QFile::link(f.world.path("elsewhere/vlc.conf"), f.world.path(kVlcConf)));
        } else {
            f.world.writeFile(kVlcConf, vlc);
        }
        if (fault == "mpv link") {
            QVERIFY(QDir(f.world.path(kWatchLater)).removeRecursively());
            f.world.writeFile("elsewhere/watch_later/ABC", watchLater("/x.mkv"));
            QVERIFY(QFile::link(f.world.path("elsewhere/watch_later"),
                                f.world.path("state/mpv/watch_later")));
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not clean: .*"));
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, kPlayer + "\\RecentFileList"),
                 ERROR_REGISTRY_IO_FAILED);
        if (fault.startsWith("vlc")) {
            QCOMPARE(f.world.readFile(kVlcConf), vlc);
            QCOMPARE(QFileInfo(f.world.path(kVlcConf)).isSymLink(), fault == "vlc link");
            QVERIFY(f.folder(kWatchLater).isEmpty());
        } else {
            QCOMPARE(f.folder("elsewhere/watch_later"), QStringList{"ABC"});
            QCOMPARE(f.world.readFile(kVlcConf), kVlcHead +
                                                     "list=https://example.org/live.m3u8\n"
                                                     "times=0\n" +
                                                     kVlcTail);
        }
        QCOMPARE(f.world.readFile(kXbel), xbel({kXbelGedit, kXbelOffice}));
    }

    // "Disable Recent Files" writes the DWORD 0 into Media Player's Preferences, then "Disable
    // User Identifier" the text: VLC's own recent list is switched off, and the value ends as the
    // text in the private store.
    void disablingRecentFilesSwitchesVlcOff_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray head = kVlcrc.left(kVlcrc.indexOf("#qt-recentplay=1"));
        const QByteArray tail = kVlcrc.mid(kVlcrc.indexOf("#qt-recentplay=1") + 16);
        QTest::newRow("left at its default") << kVlcrc << head + "qt-recentplay=0" + tail;
        QTest::newRow("switched on")
            << head + "qt-recentplay=1" + tail << head + "qt-recentplay=0" + tail;
        QTest::newRow("no line for it")
            << QByteArray("[core] # core program\n\n[qt] # Qt interface\n\n#qt-notification=1\n")
            << QByteArray(
                   "[core] # core program\n\n[qt] # Qt interface\nqt-recentplay=0\n\n"
                   "#qt-notification=1\n");
        QTest::newRow("no vlcrc yet")
            << QByteArray() << QByteArray("[qt] # Qt interface\nqt-recentplay=0\n");
    }
    void disablingRecentFilesSwitchesVlcOff() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Fixture f;
        QDir().mkpath(f.world.path("config/vlc"));
        if (!before.isEmpty())
            f.world.writeFile(kVlcrcPath, before);
        SetRegistryDword(*f.registry, HKEY_CURRENT_USER, kMicrosoft, "MediaPlayer", "Preferences",
                         "00");
        QCOMPARE(f.world.readFile(kVlcrcPath), after);
        RegistryRoutines preferences(*f.registry, QProcessEnvironment());
        preferences.setHKEY(HKEY_CURRENT_USER);
        preferences.setKeyRoot(kMicrosoft);
        preferences.setSubkey("MediaPlayer");
        QCOMPARE(preferences.GetRegistryValue("Preferences"), QVariant(0));
        SetRegistryString(*f.registry, HKEY_CURRENT_USER, kMicrosoft, "MediaPlayer", "Preferences",
                          "00 00 00 00");
        QCOMPARE(preferences.GetRegistryValue("Preferences"), QVariant("00 00 00 00"));
        QCOMPARE(f.world.readFile(kVlcrcPath), after);
    }

    void withoutVlcNothingIsWritten() {
        Fixture f;
        SetRegistryDword(*f.registry, HKEY_CURRENT_USER, kMicrosoft, "MediaPlayer", "Preferences",
                         "00");
        QVERIFY(!QFile::exists(f.world.path(kVlcrcPath)));
        Handle key = 0;
        QCOMPARE(f.store.openKey(HKEY_CURRENT_USER, kMicrosoft + "\\MediaPlayer", KEY_READ, &key),
                 ERROR_FILE_NOT_FOUND);
    }

    void aLinkAtVlcrcIsNotWrittenThrough() {
        Fixture f;
        f.world.writeFile("elsewhere/vlcrc", kVlcrc);
        QDir().mkpath(f.world.path("config/vlc"));
        QVERIFY(QFile::link(f.world.path("elsewhere/vlcrc"), f.world.path(kVlcrcPath)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not switch VLC.*"));
        RegistryRoutines preferences(*f.registry, QProcessEnvironment());
        preferences.setHKEY(HKEY_CURRENT_USER);
        preferences.setKeyRoot(kMicrosoft);
        preferences.setSubkey("MediaPlayer");
        QVERIFY(!preferences.SetRegistryValue("Preferences", "00", REG_DWORD));
        QCOMPARE(f.world.readFile("elsewhere/vlcrc"), kVlcrc);
        QVERIFY(QFileInfo(f.world.path(kVlcrcPath)).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestPlayerLists)
#include "tst_playerlists.moc"
