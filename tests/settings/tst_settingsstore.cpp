#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

namespace {

// Every key as the save writes it, in its order; the values are the settings of a first start
// unless replaced.
QByteArray pmIni(const QList<std::pair<QByteArray, QByteArray>>& replaced = {}) {
    QList<std::pair<QByteArray, QByteArray>> keys{
        {"StartOnStartup", "0"},
        {"ieCache", "0"},
        {"ieDeleteCookies", "0"},
        {"ieTypedUrls", "0"},
        {"ieVisitedUrls", "0"},
        {"ieDownloadFolder", "0"},
        {"ieAutoComplete", "0"},
        {"RecentDocuments", "0"},
        {"RunHistory", "0"},
        {"FindHistory", "0"},
        {"Recyclebin", "0"},
        {"Clipboard", "0"},
        {"mpPlaylist", "0"},
        {"mpRecentFiles", "0"},
        {"mpDisableRecentFiles", "0"},
        {"mpDisableSendUserIdentifier", "0"},
        {"DateOfLastScan", "12 Jan 2003"},
        {"CleanOnStartup", "0"},
        {"CleanKazaaRecentFiles", "0"},
        {"CleanKazaaSearches", "0"},
        {"EnableCTRPopup", "1"},
        {"PopupSecurity0", "False"},
        {"PopupSecurity1", "True"},
        {"PopupSecurity2", "False"},
        {"BlockingRule0", "True"},
        {"BlockingRule1", "False"},
        {"AddToWhiteList", "False"},
        {"AddToBlackList", "True"},
        {"PopupStatus", "&Activate Popup Blocker"},
    };
    QByteArray text = "[Clean]\r\n";
    for (auto& [key, value] : keys) {
        for (const auto& [name, other] : replaced) {
            if (name == key)
                value = other;
        }
        text += key + '=' + value + "\r\n";
    }
    return text;
}

// A store on the program folder of a fresh world, with its own settings.
struct Store {
    TestWorld world;
    ScriptedDialogs dialogs;
    Options options;
    SettingsStore store{world.programFolder(), options, dialogs};

    QByteArray saved() {
        store.SaveSettings();
        return world.readFile("program/pm.ini");
    }
};

}  // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The window's words stay as they are; the full account names the file, the key, the value
    // and the form expected, and says whether every check box was read before the stop.
    void loadFailureIsNamedInFull_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("listIsFolder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");  // after the program folder
        QTest::addColumn<bool>("boxesRead");
        QTest::newRow("check box")
            << pmIni({{"RunHistory", "5"}}) << false << "Invalid property value"
            << "/pm.ini: [Clean] RunHistory=\"5\": expected a check box state: 0, 1 or 2" << false;
        QTest::newRow("last check box")
            << pmIni({{"CleanKazaaSearches", "-1"}}) << false << "Invalid property value"
            << "/pm.ini: [Clean] CleanKazaaSearches=\"-1\": expected a check box state: 0, 1 or 2"
            << false;
        QTest::newRow("option") << pmIni({{"BlockingRule1", "Maybe"}}) << false << "Type mismatch"
                                << "/pm.ini: [Clean] BlockingRule1=\"Maybe\": expected True, "
                                   "False or a number"
                                << true;
        QTest::newRow("option left out")
            << QByteArray("[Clean]\r\nieCache=1\r\n") << false << "Type mismatch"
            << "/pm.ini: [Clean] PopupSecurity0=\"\": expected True, False or a number" << true;
        QTest::newRow("list file") << pmIni() << true << ""
                                   << "/whitelist.ini" << true;
    }
    void loadFailureIsNamedInFull() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, listIsFolder);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QFETCH(bool, boxesRead);
        Store fixture;
        fixture.world.writeFile("program/pm.ini", ini);
        if (listIsFolder)
            QVERIFY(QDir().mkpath(fixture.world.programFile("whitelist.ini")));
        const std::optional<SettingsStore::LoadFailure> failure = fixture.store.load();
        QVERIFY(failure);
        QVERIFY(fixture.dialogs.shown().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(failure->message, message);
        QVERIFY2(failure->detail.startsWith(fixture.world.programFolder() + detail),
                 qPrintable(failure->detail));
        QCOMPARE(failure->boxesRead, boxesRead);
        QVERIFY(!fixture.store.isLoading());

        // The window shows the short words, once.
        fixture.store.LoadSettings();
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.dialogs.shown().first().text, failure->message);
    }

    // What is read comes back as it was; what the settings cannot hold comes back in the form
    // they keep it.
    void savesWhatItLoaded_data() {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("saved");

        const QByteArray everyKind = pmIni({{"StartOnStartup", "1"},
                                            {"ieCache", "1"},
                                            {"Recyclebin", "2"},
                                            {"mpDisableSendUserIdentifier", "1"},
                                            {"DateOfLastScan", "14.03.26 15:09:26"},
                                            {"CleanOnStartup", "1"},
                                            {"CleanKazaaSearches", "1"},
                                            {"EnableCTRPopup", "0"},
                                            {"PopupSecurity1", "False"},
                                            {"PopupSecurity2", "True"},
                                            {"BlockingRule0", "False"},
                                            {"BlockingRule1", "True"},
                                            {"AddToWhiteList", "True"},
                                            {"AddToBlackList", "False"},
                                            {"PopupStatus", "&Disable Popup Blocker"}});
        QTest::newRow("first start") << pmIni() << pmIni();
        QTest::newRow("every kind of value") << everyKind << everyKind;
        QTest::newRow("other sections and keys stay where they are")
            << "; kept\r\n[Other]\r\nStartOnStartup=7\n" + everyKind + "Extra=keep\r\n[Z]\r\n"
            << "; kept\r\n[Other]\r\nStartOnStartup=7\n" + everyKind + "Extra=keep\r\n[Z]\r\n";
        QTest::newRow("keys in another order are updated in place")
            << pmIni()
                   .replace("PopupStatus=&Activate Popup Blocker\r\n", "")
                   .replace("[Clean]\r\n", "[Clean]\r\nPopupStatus=&Disable Popup Blocker\r\n")
            << pmIni()
                   .replace("PopupStatus=&Activate Popup Blocker\r\n", "")
                   .replace("[Clean]\r\n", "[Clean]\r\nPopupStatus=&Disable Popup Blocker\r\n");
        QTest::newRow("numbers and Boolean texts in other forms")
            << pmIni({{"ieCache", " 1 apples"},
                      {"RunHistory", "x"},
                      {"PopupSecurity0", "-1"},
                      {"PopupSecurity1", "false"},
                      {"BlockingRule1", "0.0"}})
            << pmIni({{"ieCache", "1"}, {"PopupSecurity0", "True"}, {"PopupSecurity1", "False"}});
        QTest::newRow("a stored False leaves its group without a choice")
            << pmIni({{"PopupSecurity1", "False"}, {"AddToBlackList", "False"}})
            << pmIni({{"PopupSecurity1", "False"}, {"AddToBlackList", "False"}});
        QTest::newRow("the last True of a group wins")
            << pmIni({{"PopupSecurity0", "True"}, {"PopupSecurity2", "True"}})
            << pmIni({{"PopupSecurity1", "False"}, {"PopupSecurity2", "True"}});
        QTest::newRow("any other caption was on")
            << pmIni({{"PopupStatus", ""}}) << pmIni({{"PopupStatus", "&Disable Popup Blocker"}});
        QTest::newRow("an empty stamp keeps the one shown")
            << pmIni({{"DateOfLastScan", ""}}) << pmIni();
        QTest::newRow("the loading stops at a box out of range")
            << pmIni({{"ieCache", "7"}, {"CleanOnStartup", "1"}, {"RunHistory", "1"}})
            << pmIni({{"CleanOnStartup", "1"}});
        QTest::newRow("an empty file is filled") << QByteArray() << pmIni();
    }
    void savesWhatItLoaded() {
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, saved);
        Store s;
        s.world.writeFile("program/pm.ini", loaded);
        s.store.LoadSettings();
        QCOMPARE(s.saved(), saved);
    }

    void listsComeBackRowForRow() {
        Store s;
        s.world.writeFile("program/pm.ini", pmIni());
        const QByteArray white = "http://a.example/\r\n\r\nhttps://*.b.example/[?]x\r\n";
        s.world.writeFile("program/whitelist.ini", white);
        s.world.writeFile("program/blacklist.ini", "http://ads.example/\nhttp://more.example/");
        s.options.setUrlList(Options::UrlList::Black, {"http://first.example/"});
        QSignalSpy changes(&s.options, &Options::urlListChanged);
        s.store.LoadSettings();
        // One change per list; the rows read come after those already there.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(s.options.urlList(Options::UrlList::White),
                 QStringList({"http://a.example/", "", "https://*.b.example/[?]x"}));
        QCOMPARE(
            s.options.urlList(Options::UrlList::Black),
            QStringList({"http://first.example/", "http://ads.example/", "http://more.example/"}));
        s.store.SaveSettings();
        QCOMPARE(s.world.readFile("program/whitelist.ini"), white);
        QCOMPARE(
            s.world.readFile("program/blacklist.ini"),
            QByteArray("http://first.example/\r\nhttp://ads.example/\r\nhttp://more.example/\r\n"));
    }

    // Whoever follows the settings hears of the blocker and of the boxes as they load, and may
    // not save half-loaded settings meanwhile.
    void changesAreAnnouncedWhileLoadingButNotSaved() {
        Store s;
        const QByteArray loaded = pmIni({{"StartOnStartup", "1"}, {"PopupStatus", "x"}});
        s.world.writeFile("program/pm.ini", loaded);
        QSignalSpy switched(&s.options, &Options::popupBlockerOnChanged);
        QList<Options::Box> boxes;
        QObject::connect(&s.options, &Options::boxChanged, [&](Options::Box box) {
            boxes << box;
            QVERIFY(s.store.isLoading());
            s.store.SaveSettings();
        });
        s.store.LoadSettings();
        QCOMPARE(boxes, QList<Options::Box>{Options::Box::StartOnStartup});
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched[0][0].toBool(), true);
        QCOMPARE(s.world.readFile("program/pm.ini"), loaded);
        QVERIFY(s.dialogs.shown().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
