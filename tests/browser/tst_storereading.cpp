#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <cstdio>

#include "TestWorld.h"
#include "browser/ChromiumFormData.h"
#include "browser/FirefoxDatabaseChange.h"
#include "browser/FirefoxFormHistory.h"
#include "browser/SqliteStoreCheck.h"
#include "browser/StoreDatabase.h"
#include "browser/StoreReading.h"

namespace {

// A database in WAL mode whose log a program left behind when it ended without closing it, and
// no -shm file beside it: what a crashed browser leaves.
QString leftLog(const TestWorld& world) {
    const QString path = world.path("profile/places.sqlite");
    world.writeFile("profile/.keep", {});
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return {};
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int result = sqlite3_exec(database,
                                    "PRAGMA journal_mode=WAL; CREATE TABLE pages(url TEXT);"
                                    " INSERT INTO pages VALUES ('https://a.test/')",
                                    nullptr, nullptr, nullptr);
    sqlite3_close(database);
    QFile::remove(path + "-shm");
    return result == SQLITE_OK ? path : QString();
}

int execute(sqlite3* database, const char* sql) {
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
}

// A store with an index, damaged or not as `damage` says, and a log a program left beside it
// (it wrote to another table and ended without closing the database).
QString storeWithLeftLog(const TestWorld& world, StoreOutcome damage,
                         const QString& name = QStringLiteral("places.sqlite")) {
    const QString path = world.path("profile/" + name);
    world.writeFile("profile/.keep", {});
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return {};
    const QByteArray version =
        "PRAGMA user_version=" +
        QByteArray::number(std::max(SqliteStoreCheck::newestKnownVersion(name), 0) +
                           (damage == StoreOutcome::NewerVersion ? 1 : 0));
    const bool made =
        execute(database, version.constData()) == SQLITE_OK &&
        execute(database,
                "CREATE TABLE pages(url TEXT); CREATE INDEX pages_url ON pages(url);"
                " CREATE TABLE other(x); INSERT INTO pages VALUES ('https://a.test/')") ==
            SQLITE_OK;
    sqlite3_close(database);
    if (!made)
        return {};
    if (damage == StoreOutcome::Damaged) {
        // The index's root page (the second page of this file) is zeroed.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(2 * 4096) ||
            file.write(QByteArray(4096, '\0')) != 4096)
            return {};
    }
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return {};
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const bool logged =
        execute(database, "PRAGMA journal_mode=WAL; INSERT INTO other VALUES (1)") == SQLITE_OK;
    sqlite3_close(database);
    QFile::remove(path + "-shm");
    if (damage == StoreOutcome::Link) {
        QFile::rename(path, world.path("elsewhere.sqlite"));
        QFile::link(world.path("elsewhere.sqlite"), path);
    }
    return logged ? path : QString();
}

}  // namespace

// A store read to list what a clean would take: the file and a log left beside it stay as they
// were, and the -shm file the reading made goes, unless another program uses it by then.
class StoreReadingTest : public QObject {
    Q_OBJECT

  private slots:
    void aLeftLogStaysAndTheMadeShmGoes() {
        TestWorld world;
        const QString path = leftLog(world);
        QVERIFY(!path.isEmpty());
        const QByteArray file = world.readFile("profile/places.sqlite");
        const QByteArray log = world.readFile("profile/places.sqlite-wal");
        QVERIFY(!log.isEmpty());
        {
            StoreReading reading;
            QCOMPARE(reading.open(path), StoreOutcome::Changed);
            QVERIFY(reading.schema().hasTable("pages"));
            QVERIFY(QFile::exists(path + "-shm"));
        }
        QCOMPARE(world.readFile("profile/places.sqlite"), file);
        QCOMPARE(world.readFile("profile/places.sqlite-wal"), log);
        QVERIFY(!QFile::exists(path + "-shm"));
    }

    // Whatever leaves a store alone leaves it byte for byte with the log beside it, and the
    // listing, the change of Chromium's stores and that of Firefox's find the same.
    void leftAloneWithItsLog_data() {
        QTest::addColumn<StoreOutcome>("damage");
        QTest::newRow("as the browser writes it") << StoreOutcome::Changed;
        QTest::newRow("link") << StoreOutcome::Link;
        QTest::newRow("integrity check fails") << StoreOutcome::Damaged;
        QTest::newRow("newer version") << StoreOutcome::NewerVersion;
        QTest::newRow("write lock held elsewhere") << StoreOutcome::Locked;
    }

    void leftAloneWithItsLog() {
        QFETCH(StoreOutcome, damage);
        TestWorld world;
        const QString path = storeWithLeftLog(world, damage);
        QVERIFY(!path.isEmpty());
        QProcess writer;
        if (damage == StoreOutcome::Locked) {
            writer.start(QCoreApplication::applicationFilePath(), {"--write", path});
            QVERIFY(writer.waitForReadyRead(30000));
            QCOMPARE(writer.readAll(), QByteArray("holding\n"));
        }
        const QByteArray file = world.readFile("profile/places.sqlite");
        const QByteArray log = world.readFile("profile/places.sqlite-wal");
        QVERIFY(!log.isEmpty());
        const bool shm = QFile::exists(path + "-shm");

        QCOMPARE(StoreReading().open(path), damage);
        if (damage != StoreOutcome::Changed) {
            QCOMPARE(StoreDatabase().begin(path), damage);
            QCOMPARE(FirefoxDatabaseChange(path).begin(), damage);
        }
        QCOMPARE(world.readFile("profile/places.sqlite"), file);
        QCOMPARE(world.readFile("profile/places.sqlite-wal"), log);
        QCOMPARE(QFile::exists(path + "-shm"), shm);
        QVERIFY(!QFile::exists(path + "-journal"));
        if (writer.state() == QProcess::Running) {
            writer.write("go\n");
            QVERIFY(writer.waitForFinished(30000));
        }
    }

    // A layout the change does not know is found after the store is opened for writing: it
    // stays as it was all the same, its log and the absence of a -shm file with it.
    void anUnknownLayoutKeepsItsLog_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Firefox") << "formhistory.sqlite";
        QTest::newRow("Chromium") << "Web Data";
    }

    void anUnknownLayoutKeepsItsLog() {
        QFETCH(QString, name);
        TestWorld world;
        const QString path = storeWithLeftLog(world, StoreOutcome::Changed, name);
        QVERIFY(!path.isEmpty());
        const QByteArray file = world.readFile("profile/" + name);
        const QByteArray log = world.readFile("profile/" + name + "-wal");
        const StoreOutcome outcome =
            name == "Web Data" ? ChromiumFormData(world.path("profile")).removeEntries()
                               : FirefoxFormHistory(world.path("profile")).removeEntries();
        QCOMPARE(outcome, StoreOutcome::UnknownSchema);
        QCOMPARE(world.readFile("profile/" + name), file);
        QCOMPARE(world.readFile("profile/" + name + "-wal"), log);
        QVERIFY(!QFile::exists(path + "-shm"));
    }

    // A browser started while the store was read shares the -shm file with its log: removing it
    // would split the two.
    void aShmAnotherProgramUsesStays() {
        TestWorld world;
        const QString path = leftLog(world);
        QVERIFY(!path.isEmpty());
        auto reading = std::make_unique<StoreReading>();
        QCOMPARE(reading->open(path), StoreOutcome::Changed);
        QProcess browser;
        browser.start(QCoreApplication::applicationFilePath(), {"--hold", path});
        QVERIFY(browser.waitForReadyRead(30000));
        QCOMPARE(browser.readAll(), QByteArray("holding\n"));
        reading.reset();
        const bool shmStayed = QFile::exists(path + "-shm");
        browser.write("go\n");
        QVERIFY(browser.waitForFinished(30000));
        QVERIFY(shmStayed);
    }
};

// With --hold PATH the test program plays another program that has the store open: it reads it,
// says "holding", and keeps it open until a line comes on its input. With --write PATH it holds
// the write lock as well.
int main(int argc, char** argv) {
    if (argc == 3 && (qstrcmp(argv[1], "--hold") == 0 || qstrcmp(argv[1], "--write") == 0)) {
        sqlite3* database = nullptr;
        if (sqlite3_open_v2(argv[2], &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(database, "SELECT count(*) FROM pages", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            return 1;
        sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (qstrcmp(argv[1], "--write") == 0 &&
            sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        std::printf("holding\n");
        std::fflush(stdout);
        char line[8];
        (void)!std::fgets(line, sizeof line, stdin);
        sqlite3_close(database);
        return 0;
    }
    QCoreApplication application(argc, argv);
    StoreReadingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storereading.moc"
