#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "BrowserStoreFixtures.h"
#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
#include "TestWorld.h"
#include "browser/SqliteStoreCheck.h"
#include "browser/StoreOutcome.h"
#include "platform/SqliteDatabase.h"

Q_DECLARE_METATYPE(StoreOutcome)

namespace {

const QString kChromium = QStringLiteral("config/chromium/Default/");
const QString kFirefox = QStringLiteral("config/mozilla/firefox/test.profile/");
const QString kChromiumCache = QStringLiteral("cache/chromium/Default/Cache/Cache_Data/");
const QString kFirefoxCache = kFirefox + QStringLiteral("cache2/entries/");

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json;
};

Outcome runCli(const TestWorld& world, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(world.environment());
    process.setWorkingDirectory(world.root());
    process.start(qEnvironmentVariable("DORVANE_CLI_BINARY"), arguments);
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    if (arguments.contains("--json"))
        outcome.json = QJsonDocument::fromJson(outcome.out).object();
    return outcome;
}

QJsonObject categoryOf(const QJsonObject& document, const QString& name) {
    for (const QJsonValue& category : document["categories"].toArray())
        if (category["name"].toString() == name)
            return category.toObject();
    return {};
}

// The reasons of the category's items left alone, and of the stores a clean left alone.
QStringList leftAloneReasons(const QJsonObject& category) {
    QStringList reasons;
    for (const QJsonValue& item : category["items"].toArray())
        if (item["state"].toString() == "left-alone")
            reasons << item["reason"].toString();
    for (const QJsonValue& store : category["storesLeftAlone"].toArray())
        reasons << store["reason"].toString();
    return reasons;
}

QStringList problems(const QJsonObject& document) {
    QStringList texts;
    for (const QJsonValue& problem : document["problems"].toArray())
        texts << problem.toString();
    return texts;
}

bool anyContains(const QStringList& texts, const QString& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&part](const QString& text) { return text.contains(part); });
}

// The store and everything SQLite keeps beside it, and the names in its folder: what must be
// as it was, byte for byte, after a listing or a clean that leaves the store alone. A link is
// its target's path and the target's bytes.
QMap<QString, QByteArray> storeState(const QString& path, bool withNames = true) {
    QMap<QString, QByteArray> state;
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
        const QFileInfo file(path + suffix);
        if (file.isSymLink())
            state.insert(QString(suffix) + "->", file.symLinkTarget().toUtf8());
        QFile content(path + suffix);
        if (content.open(QIODevice::ReadOnly))
            state.insert(suffix, content.readAll());
    }
    const QFileInfo store(path);
    if (withNames)
        state.insert("names", store.dir()
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot)
                                  .join('\n')
                                  .toUtf8());
    return state;
}

bool run(const QString& path, const QByteArray& sql) {
    SqliteDatabase database;
    return database.openExisting(path, SqliteDatabase::Access::ReadWrite) &&
           database.execute(sql.constData());
}

// Overwrites the root page of one of the database's indexes with zeros: the file opens and its
// tables are listed, but SQLite's integrity check fails.
bool zeroAnIndexPage(const QString& path) {
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        // A page's newer copy in a log would hide the damage: the log goes into the file first.
        SqliteDatabase database;
        if (!database.openExisting(path, SqliteDatabase::Access::ReadWrite) ||
            !database.execute("PRAGMA wal_checkpoint(TRUNCATE)"))
            return false;
        SqliteStatement size(database.handle(), "PRAGMA page_size");
        pageSize = size.next() ? size.integer(0) : 0;
        SqliteStatement index(database.handle(),
                              "SELECT max(rootpage) FROM sqlite_master WHERE type = 'index'");
        page = index.next() ? index.integer(0) : 0;
    }
    QFile file(path);
    return page > 1 && pageSize > 0 && file.open(QIODevice::ReadWrite) &&
           file.seek((page - 1) * pageSize) && file.write(QByteArray(pageSize, '\0')) == pageSize;
}

// A newer version than this program knows, as the browser would write it.
bool makeNewer(const QString& path) {
    const int newer = SqliteStoreCheck::newestKnownVersion(QFileInfo(path).fileName()) + 1;
    if (newer <= 0)
        return false;
    if (path.endsWith(".sqlite"))
        return run(path, "PRAGMA user_version = " + QByteArray::number(newer));
    return run(path,
               "UPDATE meta SET value = '" + QByteArray::number(newer) + "' WHERE key = 'version'");
}

bool appendText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(text) == text.size();
}

// Puts bytes the store's format does not hold into a JSON object (a member at its start) or a
// prefs file (one more statement).
bool spoilText(const QString& path, const QByteArray& bytes) {
    if (path.endsWith(".js"))
        return appendText(path, "user_pref(\"dorvane.test\", \"a" + bytes + "b\");\n");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    const qsizetype brace = text.indexOf('{');
    if (brace < 0)
        return false;
    text.insert(brace + 1, "\"dorvane\":\"a" + bytes + "b\",");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

}  // namespace

// Browser stores that no clean may change: a symbolic link, text that is not UTF-8 or holds NUL
// bytes, a database that fails SQLite's integrity check, is locked by another program or was
// written by a newer browser than Dorvane knows. dorvane-cli leaves each as it is, byte for byte
// with whatever lies beside it, names it as left alone with its reason in the preview and in the
// clean, never calls its category cleaned, and exits 1. The profiles are those the real Chromium
// and Firefox ESR of the machine write.
class DamagedStoresTest : public QObject {
    Q_OBJECT

    LoopbackSite m_site;
    std::unique_ptr<TestWorld> m_fixture;

  private slots:
    void initTestCase() {
        for (const auto kind : {HeadlessBrowser::Kind::Chromium, HeadlessBrowser::Kind::Firefox})
            if (HeadlessBrowser::program(kind).isEmpty())
                QSKIP("chromium and firefox-esr are needed for the stores they make");
        QVERIFY(m_site.isListening());
        BrowserStoreFixtures::serveFormSite(m_site);
        m_fixture = std::make_unique<TestWorld>();
        const TestWorld& world = *m_fixture;
        for (const auto kind : {HeadlessBrowser::Kind::Chromium, HeadlessBrowser::Kind::Firefox}) {
            HeadlessBrowser browser(kind, world.environment());
            QVERIFY(browser.createProfile());
            QVERIFY(browser.visit(m_site.url("127.0.0.1", "/visited")));
        }
        QVERIFY(
            BrowserStoreFixtures::createFormHistory(world.path(kFirefox + "formhistory.sqlite")));
        world.writeFile(kFirefox + "user.js", "user_pref(\"browser.startup.page\", 1);\n");
        for (const QString& store :
             {kChromium + "History", kChromium + "Cookies", kChromium + "Web Data",
              kChromium + "Preferences", kFirefox + "places.sqlite", kFirefox + "cookies.sqlite"})
            QVERIFY2(QFileInfo::exists(world.path(store)), qPrintable(store));
    }

    // A history that cannot even be read still holds typed addresses: the clean reaches it and
    // says it left it alone, rather than finding no list to clean and calling that cleaned.
    void anUnreadableHistoryIsNotCalledCleaned() {
        TestWorld world;
        for (const char* folder : {"config", "cache"})
            QVERIFY(BrowserStoreFixtures::copyFolder(m_fixture->path(folder), world.path(folder)));
        // Chromium's the only profile, so that no other list stands for the typed addresses.
        QVERIFY(QDir(world.path("config/mozilla")).removeRecursively());
        for (const char* gone : {"Shortcuts", "Shortcuts-journal", "History-journal"})
            QFile::remove(world.path(kChromium + gone));
        QByteArray garbage("SQLite format 3", 16);
        garbage += QByteArray(4080, '\x5a');
        world.writeFile(kChromium + "History", garbage);
        const QString reason = leftAloneReason(StoreOutcome::Damaged);

        const Outcome clean = runCli(world, {"clean", "--category", "typed-urls"});
        QCOMPARE(clean.exitCode, 1);
        QVERIFY2(!clean.out.contains("typed-urls: cleaned"), clean.out.constData());
        QVERIFY2(clean.out.contains("typed-urls: 1 store left alone"), clean.out.constData());
        QVERIFY2(clean.err.contains(reason.toUtf8()), clean.err.constData());
        QCOMPARE(world.readFile(kChromium + "History"), garbage);
    }

    void leftAloneByteForByte_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("store");
        QTest::addColumn<StoreOutcome>("damage");

        const struct {
            const char* category;
            QString store;
        } databases[] = {
            {"typed-urls", kChromium + "History"},
            {"visited-history", kChromium + "History"},
            {"cookies", kChromium + "Cookies"},
            {"auto-complete", kChromium + "Web Data"},
            {"typed-urls", kFirefox + "places.sqlite"},
            {"visited-history", kFirefox + "places.sqlite"},
            {"cookies", kFirefox + "cookies.sqlite"},
            {"auto-complete", kFirefox + "formhistory.sqlite"},
        };
        for (const auto& row : databases)
            for (const StoreOutcome damage :
                 {StoreOutcome::Changed, StoreOutcome::Link, StoreOutcome::Damaged,
                  StoreOutcome::Locked, StoreOutcome::NewerVersion})
                QTest::addRow("%s, %s, %d", row.category,
                              qPrintable(QFileInfo(row.store).fileName()), int(damage))
                    << row.category << row.store << damage;
        for (const QString& text : {kChromium + "Preferences", kFirefox + "user.js"})
            for (const StoreOutcome damage : {StoreOutcome::Changed, StoreOutcome::Link,
                                              StoreOutcome::NotUtf8, StoreOutcome::NulBytes})
                QTest::addRow("auto-complete, %s, %d", qPrintable(QFileInfo(text).fileName()),
                              int(damage))
                    << "auto-complete" << text << damage;
        QTest::addRow("cache, Chromium entry, link")
            << "cache" << kChromiumCache + "00000000000000ff_0" << StoreOutcome::Link;
        QTest::addRow("cache, Firefox entry, link")
            << "cache" << kFirefoxCache + QString(40, 'F') << StoreOutcome::Link;
    }

    void leftAloneByteForByte() {
        QFETCH(QString, category);
        QFETCH(QString, store);
        QFETCH(StoreOutcome, damage);
        TestWorld world;
        for (const char* folder : {"config", "cache"})
            QVERIFY(BrowserStoreFixtures::copyFolder(m_fixture->path(folder), world.path(folder)));
        const QString path = world.path(store);

        // Another program with the write lock held: SQLite's own lock, as a browser takes it.
        // (Not this process: reading the file here would let go of its locks.)
        QProcess holder;
        switch (damage) {
            case StoreOutcome::Link: {
                const QString elsewhere = world.path("elsewhere/" + QFileInfo(path).fileName());
                QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
                QVERIFY(QDir().mkpath(QFileInfo(path).path()));
                if (QFileInfo::exists(path))
                    QVERIFY(QFile::rename(path, elsewhere));
                else
                    world.writeFile("elsewhere/" + QFileInfo(path).fileName(), "an entry");
                QVERIFY(QFile::link(elsewhere, path));
                break;
            }
            case StoreOutcome::Damaged:
                QVERIFY(zeroAnIndexPage(path));
                break;
            case StoreOutcome::Locked:
                holder.start(QCoreApplication::applicationFilePath(), {"--hold", path});
                QVERIFY(holder.waitForReadyRead(30000));
                QCOMPARE(holder.readAll(), QByteArray("holding\n"));
                break;
            case StoreOutcome::NewerVersion:
                QVERIFY(makeNewer(path));
                break;
            case StoreOutcome::NotUtf8:
                QVERIFY(spoilText(path, "\xff\xfe"));
                break;
            case StoreOutcome::NulBytes:
                QVERIFY(spoilText(path, QByteArray(1, '\0')));
                break;
            default:
                break;
        }
        const QMap<QString, QByteArray> before = storeState(path, category != "cache");
        const QByteArray target = world.readFile("elsewhere/" + QFileInfo(path).fileName());
        const QString reason = leftAloneReason(damage);
        const QStringList only{"--category", category};

        const Outcome preview = runCli(world, QStringList{"clean", "--preview", "--json"} + only);
        if (damage == StoreOutcome::Changed) {
            // The stores as the browsers of this machine write them are cleaned.
            QCOMPARE(preview.exitCode, 0);
            QCOMPARE(leftAloneReasons(categoryOf(preview.json, category)), QStringList());
            const Outcome clean = runCli(world, QStringList{"clean"} + only);
            QCOMPARE(clean.exitCode, 0);
            QVERIFY2(clean.out.contains(category.toUtf8() + ": "), clean.out.constData());
            QVERIFY2(!clean.out.contains("left alone") || clean.out.contains(", 0 left alone"),
                     clean.out.constData());
            return;
        }
        QVERIFY2(preview.exitCode == 1, preview.out.constData());
        const QJsonObject listed = categoryOf(preview.json, category);
        QVERIFY2(leftAloneReasons(listed).contains(reason), preview.out.constData());
        QVERIFY(listed["leftAlone"].toInt() >= 1);
        QVERIFY2(anyContains(problems(preview.json), reason), preview.out.constData());
        QCOMPARE(storeState(path, category != "cache"), before);

        const Outcome clean = runCli(world, QStringList{"clean", "--json"} + only);
        QCOMPARE(clean.exitCode, 1);
        QVERIFY2(leftAloneReasons(categoryOf(clean.json, category)).contains(reason),
                 clean.out.constData());
        QVERIFY2(anyContains(problems(clean.json), reason), clean.out.constData());
        QVERIFY(!clean.json["summary"].toString().startsWith("Cleaned 1 category:"));
        QCOMPARE(storeState(path, category != "cache"), before);

        // The lines say the same, and so does a second clean.
        const Outcome text = runCli(world, QStringList{"clean"} + only);
        QCOMPARE(text.exitCode, 1);
        QVERIFY2(!text.out.contains(category.toUtf8() + ": cleaned"), text.out.constData());
        QVERIFY2(text.out.contains("left alone"), text.out.constData());
        QVERIFY2(text.err.contains(reason.toUtf8()), text.err.constData());
        QCOMPARE(storeState(path, category != "cache"), before);
        QCOMPARE(world.readFile("elsewhere/" + QFileInfo(path).fileName()), target);
        if (holder.state() == QProcess::Running) {
            holder.write("go\n");
            QVERIFY(holder.waitForFinished(30000));
        }
    }
};

// With --hold PATH the test program plays another program writing the store: it takes the
// write lock, says "holding", and keeps it until a line comes on its input.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        SqliteDatabase database;
        if (!database.openExisting(QFile::decodeName(argv[2]), SqliteDatabase::Access::ReadWrite) ||
            !database.execute("BEGIN IMMEDIATE"))
            return 1;
        std::printf("holding\n");
        std::fflush(stdout);
        char line[8];
        (void)!std::fgets(line, sizeof line, stdin);
        return 0;
    }
    QCoreApplication application(argc, argv);
    DamagedStoresTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_damagedstores.moc"
