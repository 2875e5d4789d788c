#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

#include "TestWorld.h"
#include "platform/AtomicFile.h"

class AtomicFileTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void replacesContentAndKeepsMode();
    void replacesSymlinkNotItsTarget();
    void failureLeavesOldFileWhole_data();
    void failureLeavesOldFileWhole();
};

void AtomicFileTest::replacesContentAndKeepsMode() {
    TestWorld world;
    world.writeFile("drive/f.txt", "old content that is longer");
    const QString path = world.path("drive/f.txt");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    QVERIFY(writeFileAtomically(path, "new"));

    QCOMPARE(world.readFile("drive/f.txt"), QByteArray("new"));
    QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                           QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(
        QDir(world.driveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"f.txt"});
}

void AtomicFileTest::replacesSymlinkNotItsTarget() {
    TestWorld world;
    world.writeFile("home/target.txt", "target stays");
    const QString link = world.path("drive/link.txt");
    QVERIFY(QFile::link(world.path("home/target.txt"), link));

    QVERIFY(writeFileAtomically(link, "new"));

    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(world.readFile("drive/link.txt"), QByteArray("new"));
    QCOMPARE(world.readFile("home/target.txt"), QByteArray("target stays"));
}

void AtomicFileTest::failureLeavesOldFileWhole_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("read-only folder") << "read-only"
                                      << "drive/locked/f.txt";
    QTest::newRow("missing folder") << ""
                                    << "drive/missing/f.txt";
    QTest::newRow("folder is a file") << ""
                                      << "drive/old.txt/f.txt";
    QTest::newRow("path is a folder") << ""
                                      << "drive/folder";
}

void AtomicFileTest::failureLeavesOldFileWhole() {
    QFETCH(QString, setup);
    QFETCH(QString, relativePath);

    TestWorld world;
    world.writeFile("drive/old.txt", "old content");
    world.writeFile("drive/folder/inside.txt", "inside");
    const QString lockedFolder = world.path("drive/locked");
    if (setup == "read-only") {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        world.writeFile("drive/locked/f.txt", "old content");
        QVERIFY(QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner));
    }

    QString error;
    const bool written = writeFileAtomically(world.path(relativePath), "new", &error);
    if (setup == "read-only")
        QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(world.readFile("drive/old.txt"), QByteArray("old content"));
    QCOMPARE(world.readFile("drive/folder/inside.txt"), QByteArray("inside"));
    if (setup == "read-only")
        QCOMPARE(world.readFile("drive/locked/f.txt"), QByteArray("old content"));
    // No temporary file is left behind anywhere in the drive.
    QDirIterator it(world.driveFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << QDir(world.driveFolder()).relativeFilePath(it.next());
    files.sort();
    QStringList expected{"folder/inside.txt", "old.txt"};
    if (setup == "read-only")
        expected.insert(1, "locked/f.txt");  // in the sorted order of files
    QCOMPARE(files, expected);
}

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_atomicfile.moc"
