#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "TestWorld.h"
#include "cleaning/FolderCleaners.h"
#include "cleaning/TrashCans.h"

namespace {

const QString kUid = QString::number(getuid());

// What a file manager leaves in a trash can, and what lies beside it.
void fillCan(const TestWorld& world, const QString& can) {
    world.writeFile(can + "/files/a.txt", "a");
    world.writeFile(can + "/files/folder/sub/b.txt", "b");
    world.writeFile(can + "/files/.hidden", "h");
    world.writeFile(can + "/files/read-only/inside.txt", "r");
    QFile::setPermissions(world.path(can + "/files/read-only"), QFile::ReadOwner | QFile::ExeOwner);
    QFile::link(world.path("outside/target.txt"), world.path(can + "/files/link.txt"));
    QFile::link(world.path("outside/folder"), world.path(can + "/files/folder-link"));
    mkfifo(QFile::encodeName(world.path(can + "/files/pipe")).constData(), 0600);
    world.writeFile(can + "/info/a.txt.trashinfo", "[Trash Info]\nPath=/a.txt\n");
    world.writeFile(can + "/info/folder.trashinfo", "[Trash Info]\nPath=/folder\n");
    world.writeFile(can + "/directorysizes", "4 1700000000 folder\n");
    world.writeFile(can + "/expunged/kept", "k");
    world.writeFile(can + "/beside.txt", "k");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A folder left read-only would keep the temporary world from being removed.
void restoreWritable(const TestWorld& world, const QString& can) {
    QFile::setPermissions(world.path(can + "/files/read-only"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void verifyOutsideIntact(const TestWorld& world) {
    QCOMPARE(world.readFile("outside/target.txt"), QByteArray("target"));
    QCOMPARE(world.readFile("outside/folder/inner.txt"), QByteArray("inner"));
}

}  // namespace

class TestTrashCans : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void emptiesTheUserCansOnly_data() {
        QTest::addColumn<QString>("can");
        QTest::addColumn<QString>("sharedMode");  // of drive/.Trash when the can is in it
        QTest::addColumn<bool>("emptied");
        QTest::newRow("home trash") << "data/Trash" << QString() << true;
        QTest::newRow("drive's own can") << "drive/.Trash-" + kUid << QString() << true;
        QTest::newRow("drive's shared can, sticky") << "drive/.Trash/" + kUid << "1777" << true;
        QTest::newRow("drive's shared can, not sticky")
            << "drive/.Trash/" + kUid << "0777" << false;
        QTest::newRow("another user's can")
            << "drive/.Trash-" + QString::number(getuid() + 1) << QString() << false;
        QTest::newRow("a drive that is not walked")
            << "elsewhere/.Trash-" + kUid << QString() << false;
    }
    void emptiesTheUserCansOnly() {
        QFETCH(QString, can);
        QFETCH(QString, sharedMode);
        QFETCH(bool, emptied);
        TestWorld world;
        world.writeFile("outside/target.txt", "target");
        world.writeFile("outside/folder/inner.txt", "inner");
        fillCan(world, can);
        const auto restore = qScopeGuard([&] { restoreWritable(world, can); });
        if (!sharedMode.isEmpty())
            QCOMPARE(chmod(QFile::encodeName(world.path("drive/.Trash")).constData(),
                           sharedMode.toUInt(nullptr, 8)),
                     0);

        QVERIFY(FolderCleaners::trashCansOf(world.paths()).emptyAll());

        verifyOutsideIntact(world);
        QCOMPARE(world.readFile(can + "/expunged/kept"), QByteArray("k"));
        QCOMPARE(world.readFile(can + "/beside.txt"), QByteArray("k"));
        if (emptied) {
            QCOMPARE(entries(world.path(can + "/files")), QStringList());
            QCOMPARE(entries(world.path(can + "/info")), QStringList());
            QVERIFY(QFileInfo::exists(world.path(can + "/directorysizes")));
            QCOMPARE(world.readFile(can + "/directorysizes"), QByteArray());
        } else {
            QCOMPARE(entries(world.path(can + "/files")).size(), 7);
            QCOMPARE(entries(world.path(can + "/info")).size(), 2);
            QCOMPARE(world.readFile(can + "/directorysizes"), QByteArray("4 1700000000 folder\n"));
        }
    }

    void aCanThatIsALinkIsNotFollowed_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("own can") << "drive/.Trash-" + kUid;
        QTest::newRow("shared folder") << "drive/.Trash";
    }
    void aCanThatIsALinkIsNotFollowed() {
        QFETCH(QString, link);
        TestWorld world;
        world.writeFile("outside/target.txt", "target");
        world.writeFile("outside/folder/inner.txt", "inner");
        fillCan(world, "victim/" + kUid);
        const auto restore = qScopeGuard([&] { restoreWritable(world, "victim/" + kUid); });
        chmod(QFile::encodeName(world.path("victim")).constData(), 01777);
        const QString target = link.endsWith(".Trash") ? "victim" : "victim/" + kUid;
        QVERIFY(QFile::link(world.path(target), world.path(link)));

        FolderCleaners::trashCansOf(world.paths()).emptyAll();

        QCOMPARE(entries(world.path("victim/" + kUid + "/files")).size(), 7);
        QCOMPARE(world.readFile("victim/" + kUid + "/info/a.txt.trashinfo").isEmpty(), false);
        verifyOutsideIntact(world);
    }

    void linksInsideTheCanAreNotFollowed() {
        TestWorld world;
        world.writeFile("outside/target.txt", "target");
        world.writeFile("outside/folder/inner.txt", "inner");
        const QString can = "data/Trash";
        world.writeFile(can + "/files/x", "x");
        // The can's own folders as links out: neither is entered.
        QDir(world.path(can)).removeRecursively();
        QDir().mkpath(world.path(can));
        QVERIFY(QFile::link(world.path("outside/folder"), world.path(can + "/files")));
        QVERIFY(QFile::link(world.path("outside/target.txt"), world.path(can + "/directorysizes")));
        FolderCleaners::trashCansOf(world.paths()).emptyAll();
        verifyOutsideIntact(world);
    }

    void missingCansAreNothingToDo() {
        TestWorld world;
        QVERIFY(FolderCleaners::trashCansOf(world.paths()).emptyAll());
        QVERIFY(!QFileInfo::exists(world.path("data/Trash")));
        QCOMPARE(entries(world.driveFolder()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestTrashCans)
#include "tst_trashcans.moc"
