#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include "../browser/UrlCacheFixtures.h"
#include "BrowserStoreFixtures.h"
#include "DrivenChromium.h"
#include "Fakes.h"
#include "HeadlessBrowser.h"
#include "HostileOperands.h"
#include "LoopbackSite.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "cleaning/CleanRun.h"
#include "fs/BusyLock.h"
#include "fs/WorkStop.h"
#include "session/InstanceLock.h"
#include "settings/Options.h"
#include "settings/PasswordStore.h"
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

// What a started run of the command line printed and how it ended; an exit code of -1 when it
// did not end by itself within two minutes.
Outcome finished(QProcess& process) {
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Runs dorvane-cli in the world, from the working folder given relative to it, as the user
// given (this process's own when -1).
Outcome runCli(const TestWorld& world, const QStringList& arguments,
               const QString& workingFolder = QString(), int asUser = -1) {
    QProcess process;
    QProcessEnvironment environment = world.environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(world.path(workingFolder));
    if (asUser < 0) {
        process.start(binary(), arguments);
    } else {
        const QString user = QString::number(asUser);
        process.start(
            QStandardPaths::findExecutable("setpriv"),
            QStringList{"--reuid=" + user, "--regid=" + user, "--clear-groups", binary()} +
                arguments);
    }
    Outcome outcome = finished(process);
    if (outcome.exitCode >= 0 && arguments.contains("--json")) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(outcome.out, &error);
        outcome.jsonParsed = error.error == QJsonParseError::NoError && document.isObject();
        outcome.json = document.object();
    }
    return outcome;
}

// How the password reaches a run of the command line that has no terminal of its own.
struct PasswordGiven {
    QByteArray bytes;  // written to the descriptor; null: the descriptor is not opened
    int fd = -1;       // -1: nothing given; 0: standard input; else a file opened onto it
};

// Runs the command line in a session of its own, without a controlling terminal: a test must
// never ask on the terminal of whoever runs it.
Outcome runWithoutTerminal(const TestWorld& world, const QStringList& arguments,
                           const PasswordGiven& password) {
    QProcess process;
    QProcessEnvironment environment = world.environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(world.root());
    QStringList all = arguments;
    if (password.fd >= 0)
        all << "--password-fd" << QString::number(password.fd);
    const QByteArray file = QFile::encodeName(world.path("password-input"));
    // A descriptor given with no bytes is left closed.
    const int fd = password.bytes.isNull() ? -1 : password.fd;
    if (fd > 0)
        world.writeFile("password-input", password.bytes);
    process.setChildProcessModifier([file, fd] {
        ::setsid();
        if (fd > 0) {
            const int opened = ::open(file.constData(), O_RDONLY);
            if (opened < 0 || ::dup2(opened, fd) < 0)
                ::_exit(99);
        }
    });
    process.start(binary(), all);
    if (password.fd == 0)
        process.write(password.bytes);
    process.closeWriteChannel();
    return finished(process);
}

void storePassword(const TestWorld& world, const QString& password) {
    PasswordStore store(world.paths().passwordFile());
    QString error;
    QVERIFY2(store.save(password, &error), qPrintable(error));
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
    world.writeFile("config/chromium/Default/Preferences", "{}");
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
    world.writeFile("config/thorium/Default/Preferences", "{}");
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
        QTest::newRow("version") << QStringList{"--version"} << 0;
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
        if (arguments.contains("--version")) {
            QVERIFY(outcome.out.contains("GPL-3.0-or-later"));
            return;
        }
        QVERIFY2(outcome.jsonParsed, outcome.out.constData());
        QCOMPARE(outcome.json["problems"].toArray().isEmpty(), status == 0);
        QVERIFY(!outcome.json["summary"].toString().isEmpty());
    }

    // The search writes each file as it finds it: with --json the document comes out exactly
    // as one written whole would, for no file, one and many, found or shredded; without it,
    // one line per file and the summary.
    void searchWritesTheDocumentAsItGoes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("files");
        QTest::newRow("none") << QStringList{"search", "*.none"} << 0;
        QTest::newRow("one") << QStringList{"search", "b.txt"} << 1;
        QTest::newRow("several") << QStringList{"search", "*.tmp", "*.txt"} << 4;
        QTest::newRow("shredded") << QStringList{"search", "*.tmp", "--clean"} << 3;
    }

    void searchWritesTheDocumentAsItGoes() {
        QFETCH(QStringList, arguments);
        QFETCH(int, files);
        for (const bool json : {true, false}) {
            TestWorld world;
            fill(world);
            const Outcome outcome =
                runCli(world, json ? arguments + QStringList{"--json"} : arguments);
            QVERIFY2(outcome.exitCode >= 0, outcome.err.constData());
            if (!json) {
                const QList<QByteArray> lines = outcome.out.trimmed().split('\n');
                // A clean adds its count lines before the summary.
                if (!arguments.contains("--clean"))
                    QCOMPARE(lines.size(), files + 1);
                QVERIFY(lines.last().startsWith("Found " + QByteArray::number(files) + " file"));
                continue;
            }
            QVERIFY2(outcome.jsonParsed, outcome.out.constData());
            QCOMPARE(outcome.json["files"].toArray().size(), files);
            QCOMPARE(outcome.out, QJsonDocument(outcome.json).toJson(QJsonDocument::Indented));
        }
    }

    // Whatever is named, only what was named changes: a link goes without what it points to,
    // what is not a regular file or cannot be overwritten stays where it is, and the line, the
    // JSON and the exit status say so.
    void namedPathsReachOnlyThemselves_data() {
        QTest::addColumn<QString>("door");
        QTest::addColumn<int>("row");
        const QList<hostile::Operand> operands = hostile::operands();
        for (const char* door : {"shred", "search --clean"}) {
            for (int row = 0; row < operands.size(); ++row)
                QTest::addRow("%s: %s", door, qPrintable(operands[row].row)) << door << row;
        }
    }
    void namedPathsReachOnlyThemselves() {
        QFETCH(QString, door);
        QFETCH(int, row);
        const hostile::Operand operand = hostile::operands()[row];
        TestWorld world;
        const auto release = qScopeGuard([&] { hostile::tearDown(world); });
        if (const QString why = hostile::setUp(world, operand); !why.isEmpty())
            QSKIP(qPrintable(why));
        const bool asOtherUser = operand.entry == "theirs.txt";
        if (asOtherUser && QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs setpriv (util-linux) to shred as another user");
        const QMap<QString, QByteArray> before = hostile::userEntries(world);

        const bool search = door == "search --clean";
        // The search is given the entry's name as its pattern, and finds it where it walks.
        const QString pattern = QFileInfo(QString(operand.operand).remove('/')).fileName();
        const QStringList arguments = search ? QStringList{"search", "--clean", "--json", pattern}
                                             : QStringList{"shred", "--json", operand.operand};
        const Outcome outcome =
            runCli(world, arguments, hostile::kWork, asOtherUser ? int(hostile::kUser) : -1);
        if (asOtherUser && (outcome.exitCode == 126 || outcome.exitCode == 127))
            QSKIP("needs a dorvane-cli the other user may run");

        const bool reached = !search || operand.walkedTo;
        const int exitCode = pattern.isEmpty() ? 2 : reached ? operand.exitCode : 0;
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(hostile::userEntries(world),
                 hostile::expectedAfter(before, reached ? operand.gone : QStringList()));
        if (exitCode == 2) {
            QVERIFY(outcome.err.contains("dorvane-cli: "));
            return;
        }
        QVERIFY2(outcome.jsonParsed, outcome.out.constData());
        const QJsonArray files = outcome.json["files"].toArray();
        if (!reached || operand.outcome.isEmpty()) {
            // The working folder: every file of its tree under its full path.
            for (const QJsonValue& file : files) {
                const QString path = file["path"].toString();
                QVERIFY2(path.startsWith(world.path(hostile::kWork) + '/') &&
                             !path.contains("/./") && !path.endsWith("/."),
                         qPrintable(path));
            }
            QCOMPARE(files.size(), reached ? operand.gone.size() : 0);
            if (reached)
                QVERIFY(outcome.out.contains(operand.said.toUtf8()));
            return;
        }
        QCOMPARE(files.size(), 1);
        const QJsonObject entry = files.first().toObject();
        QCOMPARE(entry["outcome"].toString(), operand.outcome);
        QVERIFY2(entry["reason"].toString().contains(operand.said),
                 qPrintable(entry["reason"].toString()));
        QCOMPARE(entry["destroyed"].toBool(), false);
        QCOMPARE(entry["removed"].toBool(), !operand.gone.isEmpty());
        QCOMPARE(outcome.json["problems"].toArray().isEmpty(), exitCode == 0);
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

    // With a password stored, what changes anything needs it; what only looks does not.
    void thePasswordGuardsWhatChangesAnything_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stored");  // "<damaged>": a file that is no password
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<int>("fd");           // -1: not given
        QTest::addColumn<QString>("refusal");  // what standard error says; empty: it runs
        const QStringList shred{"shred", "drive/docs/a.tmp"};
        const QStringList clean{"clean", "--category", "pattern-sweep"};
        const QStringList searchClean{"search", "a.tmp", "--clean"};
        const QString noTerminal = "there is no terminal to ask for it on";
        const QString wrong = "Wrong password; nothing was done.";
        QTest::newRow("shred, nothing given")
            << shred << "Secret" << QByteArray() << -1 << noTerminal;
        QTest::newRow("shred, wrong") << shred << "Secret" << QByteArray("secret\n") << 0 << wrong;
        QTest::newRow("shred, right on standard input")
            << shred << "Secret" << QByteArray("Secret\n") << 0 << "";
        QTest::newRow("shred, right on descriptor 5, CR LF")
            << shred << "Secret" << QByteArray("Secret\r\nmore\n") << 5 << "";
        QTest::newRow("shred, blanks are part of it")
            << shred << " Se cret " << QByteArray(" Se cret ") << 0 << "";
        QTest::newRow("shred, the next line is not")
            << shred << "Secret" << QByteArray("Sec\nret\n") << 0 << wrong;
        QTest::newRow("shred, empty password") << shred << "" << QByteArray("\n") << 0 << "";
        QTest::newRow("shred, descriptor not open")
            << shred << "Secret" << QByteArray() << 7
            << "cannot read the password from file descriptor 7";
        QTest::newRow("shred, damaged file") << shred << "<damaged>" << QByteArray("Secret\n") << 0
                                             << "is damaged; nothing was done.";
        QTest::newRow("clean, nothing given")
            << clean << "Secret" << QByteArray() << -1 << noTerminal;
        QTest::newRow("clean, wrong") << clean << "Secret" << QByteArray("nope\n") << 0 << wrong;
        QTest::newRow("clean, right") << clean << "Secret" << QByteArray("Secret\n") << 0 << "";
        QTest::newRow("search --clean, nothing given")
            << searchClean << "Secret" << QByteArray() << -1 << noTerminal;
        QTest::newRow("search --clean, right")
            << searchClean << "Secret" << QByteArray("Secret\n") << 0 << "";
        QTest::newRow("nothing stored, nothing asked") << shred << "" << QByteArray() << -2 << "";
    }
    void thePasswordGuardsWhatChangesAnything() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, stored);
        QFETCH(QByteArray, given);
        QFETCH(int, fd);
        QFETCH(QString, refusal);
        TestWorld world;
        fill(world);
        if (stored == "<damaged>")
            world.writeFile("data/dorvane/system/log.txt", "$argon2id$v=19$m=4194304\r\n");
        else if (fd != -2)
            storePassword(world, stored);
        const QMap<QString, QByteArray> before = world.files();

        const Outcome outcome = runWithoutTerminal(world, arguments, {given, std::max(fd, -1)});
        if (refusal.isEmpty()) {
            QCOMPARE(outcome.exitCode, arguments.first() == "clean" ? 1 : 0);  // the hard link
            QVERIFY2(!QFile::exists(world.path("drive/docs/a.tmp")), outcome.err.constData());
            QVERIFY(!outcome.err.contains("password"));
            return;
        }
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains(refusal.toUtf8()), outcome.err.constData());
        QVERIFY(outcome.out.contains("Nothing done."));
        QMap<QString, QByteArray> after = world.files();
        after.remove("password-input");
        QCOMPARE(after, before);
        // Nothing of what was given shows.
        if (!given.trimmed().isEmpty())
            QVERIFY(!(outcome.out + outcome.err).contains(given.trimmed()));
    }

    // The preview, the search and the list of categories change nothing and stay open; a
    // refusal with --json is a document too.
    void lookingNeedsNoPassword_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("preview") << QStringList{"clean", "--preview", "--category", "trash"} << 0;
        QTest::newRow("list categories") << QStringList{"clean", "--list-categories"} << 0;
        QTest::newRow("search") << QStringList{"search", "a.tmp"} << 0;
        QTest::newRow("refused shred") << QStringList{"shred", "drive/docs/b.txt"} << 1;
    }
    void lookingNeedsNoPassword() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        TestWorld world;
        fill(world);
        storePassword(world, "Secret");
        const Outcome outcome = runWithoutTerminal(world, arguments << "--json", {});
        QCOMPARE(outcome.exitCode, status);
        const QJsonObject document = QJsonDocument::fromJson(outcome.out).object();
        QCOMPARE(document["problems"].toArray().size(), status != 0 ? 1 : 0);
        if (status != 0)
            QVERIFY(document["problems"][0].toString().contains("--password-fd N"));
        if (arguments.contains("--list-categories"))
            QVERIFY(QJsonDocument::fromJson(outcome.out).isArray());
        else
            QCOMPARE(document["refused"].toBool(), status != 0);
        QVERIFY(QFile::exists(world.path("drive/docs/b.txt")));
    }

    void passwordFdIsANumber_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("word") << "stdin";
        QTest::newRow("negative") << "-1";
        QTest::newRow("empty") << "";
        QTest::newRow("plus") << "+3";
    }
    void passwordFdIsANumber() {
        QFETCH(QString, value);
        TestWorld world;
        const Outcome outcome =
            runWithoutTerminal(world, {"shred", "--password-fd", value, "drive/x"}, {});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.err.contains("--password-fd needs a file descriptor number"));
    }

    // On a terminal the password is asked without echo; what was typed never shows.
    void asksOnTheTerminalWithoutEcho_data() {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("status");
        QTest::newRow("right") << QByteArray("Secret") << 0;
        QTest::newRow("wrong") << QByteArray("Sesame") << 1;
    }
    void asksOnTheTerminalWithoutEcho() {
        QFETCH(QByteArray, typed);
        QFETCH(int, status);
        TestWorld world;
        fill(world);
        storePassword(world, "Secret");
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(master >= 0);
        const auto closeMaster = qScopeGuard([master] { ::close(master); });
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QByteArray terminal = ::ptsname(master);

        QProcess process;
        QProcessEnvironment environment = world.environment();
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(world.root());
        // The terminal becomes the command line's controlling one, as in a shell.
        process.setChildProcessModifier([terminal] {
            ::setsid();
            const int slave = ::open(terminal.constData(), O_RDWR);
            if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0)
                ::_exit(99);
        });
        process.start(binary(), {"shred", "drive/docs/a.tmp"});
        QVERIFY(process.waitForStarted());

        QByteArray shown;
        const auto readShown = [&](int waitMs) {
            pollfd ready{master, POLLIN, 0};
            while (::poll(&ready, 1, waitMs) > 0 && (ready.revents & POLLIN)) {
                char buffer[256];
                const ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                shown.append(buffer, got);
                waitMs = 0;
            }
        };
        QTRY_VERIFY_WITH_TIMEOUT((readShown(100), shown.contains("Dorvane password: ")), 60000);
        QCOMPARE(::write(master, typed.constData(), typed.size()), ssize_t(typed.size()));
        QCOMPARE(::write(master, "\n", 1), ssize_t(1));
        QVERIFY(process.waitForFinished(60000));
        readShown(100);
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(!shown.contains(typed), shown.constData());
        QVERIFY(!process.readAllStandardError().contains(typed));
        QCOMPARE(QFile::exists(world.path("drive/docs/a.tmp")), status != 0);
    }

    // A pm.ini value that cannot be read is named with its file, its key and the form expected;
    // a clean by the ticks refuses when the boxes could not all be read.
    void aBadSettingIsNamedInFull_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("cleaned");
        const QStringList preview{"clean", "--preview", "--category", "trash"};
        QTest::newRow("option")
            << QByteArray("[Clean]\r\nPopupSecurity0=maybe\r\n") << preview
            << "pm.ini: [Clean] PopupSecurity0=\"maybe\": expected True, False or a number"
            << false;
        QTest::newRow("check box")
            << QByteArray("[Clean]\r\nCleanKazaaSearches=7\r\n") << preview
            << "pm.ini: [Clean] CleanKazaaSearches=\"7\": expected a check box state: 0, 1 or 2"
            << false;
        QTest::newRow("clean by the ticks refuses")
            << QByteArray("[Clean]\r\nCleanKazaaSearches=3\r\n") << QStringList{"clean"}
            << "Nothing was cleaned: the ticked categories could not all be read." << false;
        QTest::newRow("clean by name runs")
            << QByteArray("[Clean]\r\nCleanKazaaSearches=3\r\n")
            << QStringList{"clean", "--category", "trash"} << "CleanKazaaSearches=\"3\"" << true;
    }
    void aBadSettingIsNamedInFull() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QFETCH(bool, cleaned);
        TestWorld world;
        fill(world);
        world.writeFile("program/pm.ini", ini);
        const Outcome outcome = runCli(world, arguments);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains(named.toUtf8()), outcome.err.constData());
        QVERIFY(outcome.err.contains(world.programFile("pm.ini").toUtf8()));
        QVERIFY(!outcome.err.contains("dorvane-cli: Type mismatch"));
        QCOMPARE(QFile::exists(world.path("data/Trash/files/old.txt")), !cleaned);
        QVERIFY(QFile::exists(world.path("drive/docs/a.tmp")));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
