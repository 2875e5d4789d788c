#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <cstdio>

#include "TestWorld.h"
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
// says "holding", and keeps it open until a line comes on its input.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        sqlite3* database = nullptr;
        if (sqlite3_open_v2(argv[2], &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(database, "SELECT count(*) FROM pages", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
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
