#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <csignal>

#include "../browser/UrlCacheFixtures.h"
#include "BrowserStoreFixtures.h"
#include "DrivenChromium.h"
#include "Fakes.h"
#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "cleaning/CleanRun.h"
#include "fs/BusyLock.h"
#include "fs/WorkStop.h"
#include "session/InstanceLock.h"
#include "settings/Options.h"
#include "shredding/SecureDeleteList.h"

using namespace fixtures;

namespace {

const QString kChromiumCache = "cache/chromium/Default/Cache/Cache_Data/";
const QString kRunningCache = "cache/thorium/Default/Cache/Cache_Data/";

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json;
    bool jsonParsed = false;
};

QString binary() {
    return qEnvironmentVariable("DORVANE_CLI_BINARY");
}

Outcome runCli(const TestWorld& world, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = world.environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(world.root());
    process.start(binary(), arguments);
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    if (arguments.contains("--json")) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(outcome.out, &error);
        outcome.jsonParsed = error.error == QJsonParseError::NoError && document.isObject();
        outcome.json = document.object();
    }
    return outcome;
}

// The items of each category of a clean's JSON, by state, and the reason given for each.
struct Listed {
    QSet<QString> willGo;
    QSet<QString> leftAlone;
    QHash<QString, QString> reasons;
};

QHash<QString, Listed> listedByCategory(const QJsonObject& document) {
    QHash<QString, Listed> listed;
    for (const QJsonValue& category : document["categories"].toArray()) {
        Listed& items = listed[category["name"].toString()];
        for (const QJsonValue& item : category["items"].toArray()) {
            (item["state"].toString() == "will-go" ? items.willGo : items.leftAlone)
                << item["what"].toString();
            items.reasons.insert(item["what"].toString(), item["reason"].toString());
        }
    }
    return listed;
}

// A clean right after a preview deletes what it listed as going and nothing else: a second
// preview finds nothing more to go, none of what went, and exactly what was left alone.
void cleanAndListAgain(const TestWorld& world, const QStringList& categories,
                       const QHash<QString, Listed>& listed, Outcome& clean) {
    clean = runCli(world, QStringList{"clean", "--json"} + categories);
    QVERIFY2(clean.jsonParsed, clean.out.constData());
    const Outcome after = runCli(world, QStringList{"clean", "--preview", "--json"} + categories);
    QVERIFY2(after.jsonParsed, after.out.constData());
    const QHash<QString, Listed> left = listedByCategory(after.json);
    for (auto category = listed.begin(); category != listed.end(); ++category) {
        const Listed& now = left[category.key()];
        const QSet<QString> stillThere = now.willGo + now.leftAlone;
        QVERIFY2(now.willGo.isEmpty(), qPrintable(category.key()));
        QCOMPARE(category->willGo & stillThere, QSet<QString>());
        QCOMPARE(stillThere, category->leftAlone);
    }
}

// A world with something in every category the preview lists exactly: two Chromium profiles
// (one of them running), the trash, files for the sweep and a run history.
void fill(const TestWorld& world) {
    world.writeFile("config/chromium/Local State", "{}");
    createChromiumCookies(
        world.path("config/chromium/Default/Cookies"),
        {{".a.test", "id", "/"}, {"kept.test", "id", "/"}, {"www.kept.test", "id", "/"}});
    world.writeFile(kChromiumCache + "0000000000000001_0",
                    chromiumEntry("1/0/https://a.test/page"));
    world.writeFile(kChromiumCache + "0000000000000001_1", "body of the page");
    // The cache clean passes by an address that names a cookie.
    world.writeFile(kChromiumCache + "0000000000000002_0",
                    chromiumEntry("1/0/https://a.test/cookie.js"));

    world.writeFile("config/thorium/Local State", "{}");
    createChromiumCookies(world.path("config/thorium/Default/Cookies"), {{"run.test", "id", "/"}});
    world.writeFile(kRunningCache + "0000000000000003_0", chromiumEntry("1/0/https://run.test/"));
    QFile::link("elsewhere-host-1", world.path("config/thorium/SingletonLock"));

    world.writeFile("data/Trash/files/old.txt", "old");
    world.writeFile("data/Trash/info/old.txt.trashinfo", "[Trash Info]\nPath=/old.txt\n");
    world.writeFile("data/Trash/files/folder/inner.txt", "inner");
    world.writeFile("data/Trash/info/folder.trashinfo", "[Trash Info]\nPath=/folder\n");

    world.writeFile("program/SearchPattern.txt", "*.tmp\r\n");
    world.writeFile("drive/docs/a.tmp", "secret");
    world.writeFile("drive/docs/deep/c.tmp", "secret too");
    world.writeFile("drive/docs/b.txt", "stays");
    world.writeFile("drive/docs/linked.tmp", "shared content");
    ::link(QFile::encodeName(world.path("drive/docs/linked.tmp")).constData(),
           QFile::encodeName(world.path("drive/docs/other-name")).constData());

    world.writeFile("cache/xfce4/xfce4-appfinder/history", "firefox\nvim\n");
}

const QStringList kExactCategories = {"--category", "cache",         "--category",    "cookies",
                                      "--category", "trash",         "--category",    "run-history",
                                      "--category", "pattern-sweep", "--keep-cookie", "kept.test"};

const QStringList kBrowserCategories = {"--category",      "typed-urls", "--category",
                                        "visited-history", "--category", "auto-complete"};

const QByteArray kLogins = R"({"nextId":2,"logins":[{"id":1,"hostname":"http://127.0.0.1"}]})";

// The files of the browsers' profiles, all below the world's config folder.
QMap<QString, QByteArray> profileFiles(const TestWorld& world) {
    QMap<QString, QByteArray> files = world.files();
    files.removeIf([](const auto& file) { return !file.key().startsWith("config/"); });
    return files;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

    LoopbackSite m_site;

    QString url(const QString& path) const { return m_site.url("127.0.0.1", path); }

    // A Chromium and a Firefox profile that the real browsers filled on the loopback site: an
    // address typed, a form sent, a bookmarked address typed too; and a copy of each profile
    // whose browser runs (Chromium on another host, Firefox in this process).
    void fillBrowsers(const TestWorld& world) {
        BrowserStoreFixtures::serveFormSite(m_site);
        const QJsonObject bookmark{{"type", "url"}, {"name", "Kept"}, {"url", url("/bookmarked")}};
        const QJsonObject bar{
            {"type", "folder"}, {"name", "Bookmarks bar"}, {"children", QJsonArray{bookmark}}};
        world.writeFile("config/chromium/Default/Bookmarks",
                        QJsonDocument(QJsonObject{{"version", 1},
                                                  {"roots", QJsonObject{{"bookmark_bar", bar}}}})
                            .toJson());
        DrivenChromium chromium(world.path("config/chromium"));
        QVERIFY(chromium.start());
        QVERIFY(BrowserStoreFixtures::sendForm(chromium, m_site));
        QVERIFY(chromium.navigate(url("/bookmarked"), "typed"));
        QVERIFY(chromium.close());
        QVERIFY(BrowserStoreFixtures::copyFolder(world.path("config/chromium"),
                                                 world.path("config/thorium")));
        QVERIFY(QFile::link("elsewhere-host-1", world.path("config/thorium/SingletonLock")));

        HeadlessBrowser firefox(HeadlessBrowser::Kind::Firefox, world.environment());
        QVERIFY(firefox.createProfile());
        QVERIFY(firefox.visit(url("/typed")));
        QVERIFY(firefox.visit(url("/bookmarked")));
        const QString profile = world.path("config/mozilla/firefox/test.profile");
        QVERIFY(BrowserStoreFixtures::markTyped(profile + "/places.sqlite",
                                                {url("/typed"), url("/bookmarked")}));
        QVERIFY(BrowserStoreFixtures::bookmark(profile + "/places.sqlite", url("/bookmarked"),
                                               "dorvaneKept1"));
        QVERIFY(BrowserStoreFixtures::createFormHistory(profile + "/formhistory.sqlite"));
        world.writeFile("config/mozilla/firefox/test.profile/logins.json", kLogins);
        const QString running = world.path("config/mozilla/firefox/running.profile");
        QVERIFY(BrowserStoreFixtures::copyFolder(profile, running));
        QFile list(world.path("config/mozilla/firefox/profiles.ini"));
        QVERIFY(list.open(QIODevice::Append));
        list.write("\n[Profile1]\nName=running\nIsRelative=1\nPath=running.profile\n");
        list.close();
        QVERIFY(QFile::link("127.0.0.1:+" + QString::number(::getpid()), running + "/lock"));
    }

  private slots:
    void initTestCase() { QVERIFY2(QFile::exists(binary()), "DORVANE_CLI_BINARY is not set"); }

    // One name for each check box, in run order; names are what scripts hold on to.
    void listsOneNamePerCheckBoxInRunOrder() {
        TestWorld world;
        const Outcome outcome = runCli(world, {"clean", "--list-categories"});
        QCOMPARE(outcome.exitCode, 0);
        const QStringList expected = {"auto-complete",
                                      "cache",
                                      "cookies",
                                      "typed-urls",
                                      "visited-history",
                                      "clipboard",
                                      "recent-documents",
                                      "run-history",
                                      "trash",
                                      "find-history",
                                      "media-player-recent-files",
                                      "media-player-playlist",
                                      "disable-media-player-recent-files",
                                      "disable-media-player-user-identifier",
                                      "kazaa-recent-files",
                                      "kazaa-searches"};
        QCOMPARE(QString::fromUtf8(outcome.out).split('\n', Qt::SkipEmptyParts), expected);
        qsizetype boxes = 0;
        for (const CleanCategories::Category& category : CleanCategories::inRunOrder())
            boxes += category.box ? 1 : 0;
        QCOMPARE(boxes, expected.size());
    }

    void exitStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("unknown option") << QStringList{"clean", "--frobnicate"} << 2;
        QTest::newRow("unknown category") << QStringList{"clean", "--category", "nope"} << 2;
        QTest::newRow("operand to clean") << QStringList{"clean", "extra"} << 2;
        QTest::newRow("shred without path") << QStringList{"shred"} << 2;
        QTest::newRow("search without pattern") << QStringList{"search"} << 2;
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("help of a command") << QStringList{"shred", "--help"} << 0;
        QTest::newRow("preview") << QStringList{"clean", "--preview", "--category", "trash"} << 0;
        QTest::newRow("clean") << QStringList{"clean", "--category", "trash"} << 0;
        QTest::newRow("shred") << QStringList{"shred", "drive/docs/b.txt"} << 0;
        QTest::newRow("shred a folder") << QStringList{"shred", "drive/docs/deep"} << 0;
        QTest::newRow("shred a missing file") << QStringList{"shred", "drive/missing"} << 1;
        QTest::newRow("shred a hard link") << QStringList{"shred", "drive/docs/linked.tmp"} << 1;
        QTest::newRow("shred and verify") << QStringList{"shred", "--verify", "drive/docs"} << 1;
        QTest::newRow("verify without clean") << QStringList{"search", "a.tmp", "--verify"} << 2;
        QTest::newRow("search, clean and verify")
            << QStringList{"search", "a.tmp", "--clean", "--verify"} << 0;
        QTest::newRow("search") << QStringList{"search", "*.tmp"} << 0;
        QTest::newRow("search and clean") << QStringList{"search", "a.tmp", "--clean"} << 0;
        QTest::newRow("sweep keeps a hard link")
            << QStringList{"clean", "--category", "pattern-sweep"} << 1;
        QTest::newRow("running browser") << QStringList{"clean", "--category", "cookies"} << 1;
    }

    void exitStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        TestWorld world;
        fill(world);
        const Outcome outcome = runCli(world, arguments << "--json");
        QCOMPARE(outcome.exitCode, status);
        if (status == 2) {
            QVERIFY(outcome.err.contains("dorvane-cli: "));
            return;
        }
        if (arguments.contains("--help")) {
            QVERIFY(outcome.out.contains("Exit status:"));
            return;
        }
        QVERIFY2(outcome.jsonParsed, outcome.out.constData());
        QCOMPARE(outcome.json["problems"].toArray().isEmpty(), status == 0);
        QVERIFY(!outcome.json["summary"].toString().isEmpty());
    }

    // The preview lists what the clean then deletes, and nothing else: what goes is what a
    // second listing no longer finds, what stays is still there, and a second run finds nothing
    // more to delete.
    void previewListsExactlyWhatTheCleanDeletes() {
        TestWorld world;
        fill(world);
        const Outcome before =
            runCli(world, QStringList{"clean", "--preview", "--json"} + kExactCategories);
        QVERIFY2(before.jsonParsed, before.out.constData());
        const QHash<QString, Listed> listed = listedByCategory(before.json);
        QCOMPARE(listed.size(), 5);
        QCOMPARE(listed["cache"].willGo, QSet<QString>{"https://a.test/page"});
        QCOMPARE(listed["cache"].leftAlone,
                 (QSet<QString>{"https://a.test/cookie.js", "https://run.test/"}));
        QCOMPARE(listed["trash"].willGo.size(), 2);
        // A hard link loses its name, and the preview says that the content stays.
        QCOMPARE(listed["pattern-sweep"].willGo,
                 (QSet<QString>{world.path("drive/docs/a.tmp"), world.path("drive/docs/deep/c.tmp"),
                                world.path("drive/docs/linked.tmp")}));
        QVERIFY(before.out.contains("it has other names"));
        QCOMPARE(listed["run-history"].willGo.size(), 2);
        QCOMPARE(listed["cookies"].willGo.size(), 1);
        QCOMPARE(listed["cookies"].leftAlone.size(), 3);  // two kept, one of a running browser

        Outcome clean;
        cleanAndListAgain(world, kExactCategories, listed, clean);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(clean.exitCode, 1);  // the running browser's entries and the hard link stay
        QVERIFY(QFile::exists(world.path("drive/docs/b.txt")));
        QVERIFY(QFile::exists(world.path("drive/docs/other-name")));
    }

    // Each shredded file says what became of it; a file whose old copies its storage may keep
    // is told as a warning, and only what was not done fails the command.
    void shredReportsEachFile() {
        TestWorld world;
        fill(world);
        const Outcome outcome = runCli(world, {"shred", "--verify", "--json", "drive/docs"});
        QVERIFY2(outcome.jsonParsed, outcome.out.constData());
        QCOMPARE(outcome.exitCode, 1);  // the hard link
        QHash<QString, QJsonObject> files;
        for (const QJsonValue& file : outcome.json["files"].toArray())
            files.insert(file["path"].toString(), file.toObject());
        QCOMPARE(files.size(), 5);
        const QJsonObject linked = files[world.path("drive/docs/linked.tmp")];
        QCOMPARE(linked["outcome"].toString(), "not-overwritten");
        QVERIFY(outcome.json["problems"].toArray().first().toString().contains("other names"));
        // The file's second name is the last one now: it is overwritten like the rest.
        const QJsonObject other = files[world.path("drive/docs/other-name")];
        QVERIFY(other["outcome"].toString().startsWith("overwritten-"));
        for (const QJsonObject& file : std::as_const(files)) {
            if (file == linked)
                continue;
            QVERIFY(QStringList({"verified", "verified-through-cache"})
                        .contains(file["verification"].toString()));
            QCOMPARE(file["outcome"] == "overwritten-old-copies-may-survive",
                     file.contains("oldCopiesMaySurvive"));
        }
        const QJsonObject report = outcome.json["report"].toObject();
        QCOMPARE(report["overwrittenInPlace"].toInt() + report["oldCopiesMaySurvive"].toInt(), 4);
        QCOMPARE(report["notOverwritten"].toInt(), 1);
        QCOMPARE(report["verified"].toInt(), 4);
        QCOMPARE(outcome.json["warnings"].toArray().size(), report["oldCopiesMaySurvive"].toInt());
    }

    void oldCopiesOnTmpfsAreAWarning() {
        TestWorld world;
        QTemporaryDir shared(QStringLiteral("/dev/shm/dorvane-test-XXXXXX"));
        struct statfs shm {};
        if (!shared.isValid() || statfs(QFile::encodeName(shared.path()).constData(), &shm) != 0 ||
            shm.f_type != 0x01021994)
            QSKIP("/dev/shm is not a tmpfs here");
        const QString file = shared.filePath("note.txt");
        QFile(file).open(QIODevice::WriteOnly);
        const Outcome outcome = runCli(world, {"shred", "--json", file});
        QVERIFY2(outcome.jsonParsed, outcome.out.constData());
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(!QFile::exists(file));
        const QJsonObject entry = outcome.json["files"].toArray().first().toObject();
        QCOMPARE(entry["outcome"].toString(), "overwritten-old-copies-may-survive");
        QVERIFY(entry["oldCopiesMaySurvive"].toString().contains("tmpfs"));
        QCOMPARE(outcome.json["warnings"].toArray().size(), 1);
        QVERIFY(outcome.json["problems"].toArray().isEmpty());
        // As text, the report ends the output.
        QFile(file).open(QIODevice::WriteOnly);
        const Outcome text = runCli(world, {"shred", file});
        QVERIFY(text.out.contains("Overwritten, but old copies may survive: 1 (RAM-backed"));
        QVERIFY(text.err.contains("dorvane-cli: warning: " + QFile::encodeName(file)));
    }

    // The browser categories over profiles the real browsers filled: each typed address, each
    // address with history, each form entry and each setting the clean writes goes, a
    // bookmarked address keeps its bookmark, and a running browser's stores stay, but for the
    // user.js Firefox reads only at its next start. No store changes under the preview.
    void previewListsExactlyWhatTheBrowserCleanDeletes() {
        for (const auto kind : {HeadlessBrowser::Kind::Chromium, HeadlessBrowser::Kind::Firefox})
            if (HeadlessBrowser::program(kind).isEmpty())
                QSKIP("chromium and firefox-esr are needed for the stores they make");
        QVERIFY(m_site.isListening());
        TestWorld world;
        fillBrowsers(world);
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> stores = profileFiles(world);

        const Outcome before =
            runCli(world, QStringList{"clean", "--preview", "--json"} + kBrowserCategories);
        QVERIFY2(before.jsonParsed, before.out.constData());
        // Byte for byte, and no journal, -wal or -shm file left beside a store.
        QCOMPARE(profileFiles(world), stores);
        const QHash<QString, Listed> listed = listedByCategory(before.json);
        const QString chromium = world.path("config/chromium/Default") + ": ";
        const QString thorium = world.path("config/thorium/Default") + ": ";
        const QString firefox = world.path("config/mozilla/firefox/test.profile") + ": ";
        const QString running = world.path("config/mozilla/firefox/running.profile") + ": ";

        const Listed& typed = listed["typed-urls"];
        for (const QString& profile : {chromium, firefox}) {
            QVERIFY(typed.willGo.contains(profile + "typed " + url("/typed")));
            QCOMPARE(typed.reasons[profile + "typed " + url("/bookmarked")], "its bookmark stays");
        }
        QCOMPARE(typed.leftAlone,
                 (QSet<QString>{thorium + "the typed addresses", running + "the typed addresses"}));
        QCOMPARE(typed.reasons[running + "the typed addresses"], "its browser is running");

        const Listed& visited = listed["visited-history"];
        QVERIFY(visited.willGo.contains(chromium + url("/sent?city=Springfield")));
        QVERIFY(visited.willGo.contains(world.path("config/chromium/Default/Top Sites")));
        for (const QString& profile : {chromium, firefox}) {
            QVERIFY(visited.willGo.contains(profile + url("/typed")));
            QCOMPARE(visited.reasons[profile + url("/bookmarked")],
                     "its bookmark stays; only its visits go");
        }
        QCOMPARE(visited.leftAlone,
                 (QSet<QString>{thorium + "the history", running + "the history"}));

        const Listed& forms = listed["auto-complete"];
        for (const QString& item :
             {chromium + "form field \"city\": Springfield",
              chromium + "autofill.profile_enabled set to false in Preferences",
              firefox + "form field \"q\": dorvane-secret",
              firefox + "browser.formfill.enable set to false in user.js",
              running + "browser.formfill.enable set to false in user.js"})
            QVERIFY2(forms.willGo.contains(item), qPrintable(item));
        QCOMPARE(forms.leftAlone, (QSet<QString>{thorium + "the form suggestion setting",
                                                 thorium + "the saved form entries",
                                                 running + "the saved form entries"}));
        // Saved passwords are never the clean's.
        QVERIFY(!before.out.contains("Login Data") && !before.out.contains("logins"));

        Outcome clean;
        cleanAndListAgain(world, kBrowserCategories, listed, clean);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(clean.exitCode, 1);  // the running browsers' stores stay
        QVERIFY(world.readFile("config/mozilla/firefox/running.profile/user.js")
                    .contains("user_pref(\"browser.formfill.enable\", false);"));
        for (const QString password : {"config/chromium/Default/Login Data",
                                       "config/mozilla/firefox/test.profile/logins.json"})
            QCOMPARE(world.readFile(password), stores.value(password));
    }

    // Ctrl+C lets the file under way be finished and touches no further one: every file that
    // is still there still has its own content.
    void aSignalStopsAfterTheFileUnderWay() {
        TestWorld world;
        constexpr int kFiles = 200;
        const QByteArray content(256 * 1024, 'c');
        for (int i = 0; i < kFiles; ++i)
            world.writeFile(QString("drive/many/%1.dat").arg(i, 3, 10, QChar('0')), content);
        QProcess process;
        QProcessEnvironment environment = world.environment();
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.start(binary(), {"shred", "--json", world.path("drive/many")});
        QVERIFY(process.waitForStarted());
        const QDir folder(world.path("drive/many"));
        QTRY_VERIFY_WITH_TIMEOUT(folder.entryList(QDir::Files).size() < kFiles, 60000);
        ::kill(pid_t(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QJsonObject document =
            QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        QVERIFY(document["stopped"].toBool());
        const QStringList left = folder.entryList(QDir::Files);
        QVERIFY(!left.isEmpty());
        for (const QString& name : left) {
            if (name.endsWith(".dat"))
                QCOMPARE(world.readFile("drive/many/" + name), content);
        }
        QVERIFY(left.filter(".TMP").isEmpty());
    }

    void refusesWhileDorvaneDestroysFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("clean") << QStringList{"clean", "--category", "trash"} << true;
        QTest::newRow("shred") << QStringList{"shred", "drive/docs/a.tmp"} << true;
        QTest::newRow("search and clean") << QStringList{"search", "a.tmp", "--clean"} << true;
        QTest::newRow("preview") << QStringList{"clean", "--preview", "--category", "trash"}
                                 << false;
        QTest::newRow("search") << QStringList{"search", "a.tmp"} << false;
    }

    void refusesWhileDorvaneDestroysFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        TestWorld world;
        fill(world);
        BusyLock window(world.runtimeFolder() + '/' + BusyLock::fileName());
        QVERIFY(window.take());
        const Outcome outcome = runCli(world, arguments);
        QCOMPARE(outcome.exitCode, refused ? 1 : 0);
        QCOMPARE(outcome.err.contains("Dorvane is cleaning or shredding right now"), refused);
        QVERIFY(QFile::exists(world.path("drive/docs/a.tmp")));
        QVERIFY(QFile::exists(world.path("data/Trash/files/old.txt")));
        window.release();
        QCOMPARE(runCli(world, arguments).exitCode, 0);
    }

    // The window holds the busy lock for exactly the length of its clean run.
    void windowCleanRunHoldsTheBusyLock() {
        TestWorld world;
        fill(world);
        BusyLock busy(world.runtimeFolder() + '/' + BusyLock::fileName());
        WorkStop stop;
        stop.setBusyLock(&busy);
        Options options;
        tickOnly(options, {});
        QuietWindow window;
        RecordingStatus status;
        ScriptedDialogs dialogs;
        dialogs.answerQuestion(true);
        FakeRestart restart;
        FakeClock clock;
        CleanRun run(window, options, status, dialogs, restart, clock, stop);
        int during = -1;
        run.setCleaner(CleanCategories::Step::PatternSweep, [&] {
            during = runCli(world, {"clean", "--category", "trash"}).exitCode;
        });
        run.CleanNow();
        QCOMPARE(during, 1);
        QVERIFY(QFile::exists(world.path("data/Trash/files/old.txt")));
        QCOMPARE(runCli(world, {"clean", "--category", "trash"}).exitCode, 0);
    }

    // "Delete Now" holds it while it shreds, and gives it back.
    void deleteNowHoldsTheBusyLock() {
        TestWorld world;
        world.writeFile("drive/a.dat", "a");
        const QString lockPath = world.runtimeFolder() + '/' + BusyLock::fileName();
        BusyLock busy(lockPath);
        WorkStop stop;
        stop.setBusyLock(&busy);
        // Looks at the lock from outside while the window reports the file it shreds.
        class LockWatcher : public RecordingStatus {
          public:
            explicit LockWatcher(QString path) : m_path(std::move(path)) {}
            void showCleanStatus(const QString& text) override {
                BusyLock other(m_path);
                heldWhileShredding = !other.take();
                RecordingStatus::showCleanStatus(text);
            }
            bool heldWhileShredding = false;

          private:
            QString m_path;
        } status(lockPath);
        class NoRows : public DeleteListView {
          public:
            void appendRow(int, const QString&) override {}
            void removeRow(int) override {}
            void setRowNumber(int, int) override {}
            void clearRows() override {}
        } rows;
        ScriptedDialogs dialogs;
        dialogs.answerQuestion(true);
        SecureDeleteList list(
            rows, dialogs, status, [] {}, stop);
        list.append(world.path("drive/a.dat"));
        list.DeleteNow();
        QVERIFY(status.heldWhileShredding);
        QVERIFY(!QFile::exists(world.path("drive/a.dat")));
        BusyLock after(lockPath);
        QVERIFY(after.take());
    }

    // Without a display connection the desktop's clipboard stays as it was: the clean says so
    // and fails; the clipboard managers' histories are emptied all the same.
    void aClipboardOutOfReachIsToldAsNotCleaned() {
        TestWorld world;
        world.writeFile("data/klipper/history2.lst", "copied before");
        const Outcome json = runCli(world, {"clean", "--category", "clipboard", "--json"});
        QCOMPARE(json.exitCode, 1);
        QVERIFY2(json.jsonParsed, json.out.constData());
        const QJsonArray categories = json.json["categories"].toArray();
        QCOMPARE(categories.size(), 1);
        const QJsonObject clipboard = categories[0].toObject();
        QCOMPARE(clipboard["name"].toString(), QString("clipboard"));
        QCOMPARE(clipboard["cleaned"], QJsonValue(false));
        const QString reason = clipboard["reason"].toString();
        QVERIFY2(reason.contains("no display connection"), qPrintable(reason));
        QVERIFY(json.json["problems"].toArray().contains(reason));
        QVERIFY(!QFile::exists(world.path("data/klipper/history2.lst")));

        const Outcome text = runCli(world, {"clean", "--category", "clipboard"});
        QCOMPARE(text.exitCode, 1);
        QVERIFY2(text.out.contains("clipboard: not cleaned"), text.out.constData());
        QVERIFY2(text.err.contains(reason.toUtf8()), text.err.constData());
    }

    void leftoverTemporaryFilesAreRemovedAtTheStart_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("clean") << QStringList{"clean", "--category", "trash"};
        QTest::newRow("preview") << QStringList{"clean", "--preview", "--category", "trash"};
        QTest::newRow("shred") << QStringList{"shred", "drive/docs/b.txt"};
        QTest::newRow("search") << QStringList{"search", "nothing-is-named-so"};
    }

    // What killed saves left in the folders the program replaces files in goes, as at the
    // window's start; the user's own files and a save still under way (its file locked) stay.
    void leftoverTemporaryFilesAreRemovedAtTheStart() {
        QFETCH(QStringList, arguments);
        TestWorld world;
        fill(world);
        const QStringList folders{"program",
                                  "data/dorvane/system",
                                  "config/autostart",
                                  "data/nautilus/scripts",
                                  "data/kio/servicemenus",
                                  "config/Thunar"};
        for (const QString& folder : folders) {
            world.writeFile(folder + "/.dorvane-4f7k2.tmp", "half a file");
            world.writeFile(folder + "/notes.tmp", "the user's");
        }
        world.writeFile("program/.dorvane-underway.tmp", "being written");
        QFile underWay(world.path("program/.dorvane-underway.tmp"));
        QVERIFY(underWay.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(underWay.handle(), LOCK_EX | LOCK_NB), 0);

        QCOMPARE(runCli(world, arguments).exitCode, 0);
        for (const QString& folder : folders) {
            QVERIFY2(!QFile::exists(world.path(folder + "/.dorvane-4f7k2.tmp")),
                     qPrintable(folder));
            QCOMPARE(world.readFile(folder + "/notes.tmp"), QByteArray("the user's"));
        }
        QCOMPARE(world.readFile("program/.dorvane-underway.tmp"), QByteArray("being written"));
    }

    // A merely open window holds nothing: the instance lock is another file.
    void anOpenWindowDoesNotBlock() {
        TestWorld world;
        fill(world);
        InstanceLock instance;
        QVERIFY(instance.acquire(world.runtimeFolder() + "/dorvane.lock"));
        QVERIFY(instance.isHeld());
        QCOMPARE(runCli(world, {"clean", "--category", "trash"}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
