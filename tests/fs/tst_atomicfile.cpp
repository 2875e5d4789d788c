#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "TestWorld.h"
#include "fs/AtomicFile.h"
#include "fs/AtomicWriteFault.h"

namespace {

// Every file below folder, relative to it and sorted, hidden ones included.
QStringList filesBelow(const QString& folder) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Exit codes of the full-disk child.
constexpr int kChildPassed = 0;
constexpr int kChildCannotMount = 77;

// Run in a child process with a mount namespace of its own: mounts a tmpfs of a few pages at
// folder, fills it up with a file of its own and then replaces old.txt there with more bytes
// than fit. The write must fail with the disk's own error, and old.txt must be whole.
int writeOnFullDisk(const char* folder) {
    if (::mount("dorvane-test", folder, "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0700") != 0) {
        std::fprintf(stderr, "mount: %s\n", std::strerror(errno));
        return kChildCannotMount;
    }
    const QString root = QFile::decodeName(folder);
    const QByteArray old = "old content, whole";
    {
        QFile file(root + "/old.txt");
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
            return 10;
    }
    {
        // Leaves a page or so free: the new content must not fit, its temporary file must start.
        QFile filler(root + "/filler");
        if (!filler.open(QIODevice::WriteOnly))
            return 11;
        filler.write(QByteArray(8 * 1024, 'f'));
    }
    QString error;
    if (writeFileAtomically(root + "/old.txt", QByteArray(64 * 1024, 'n'), &error)) {
        std::fprintf(stderr, "a write larger than the disk succeeded\n");
        return 12;
    }
    if (!error.contains(qt_error_string(ENOSPC))) {
        std::fprintf(stderr, "error without the disk's reason: %s\n", qPrintable(error));
        return 13;
    }
    QFile file(root + "/old.txt");
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != old)
        return 14;
    if (filesBelow(root) != QStringList({"filler", "old.txt"})) {
        std::fprintf(stderr, "left behind: %s\n", qPrintable(filesBelow(root).join(' ')));
        return 15;
    }
    return kChildPassed;
}

}  // namespace

Q_DECLARE_METATYPE(AtomicWriteFault::Step)

class AtomicFileTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void replacesContentAndKeepsMode();
    void replacesSymlinkNotItsTarget();
    void failureLeavesOldFileWhole_data();
    void failureLeavesOldFileWhole();
    void failingStepLeavesOldFileWhole_data();
    void failingStepLeavesOldFileWhole();
    void fullDiskLeavesOldFileWhole();
    void staleTemporaryFilesAreRemoved();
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
    QStringList expected{"folder/inside.txt", "old.txt"};
    if (setup == "read-only")
        expected.insert(1, "locked/f.txt");
    QCOMPARE(filesBelow(world.driveFolder()), expected);
}

void AtomicFileTest::failingStepLeavesOldFileWhole_data() {
    QTest::addColumn<AtomicWriteFault::Step>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("executable");
    using Step = AtomicWriteFault::Step;
    QTest::newRow("create") << Step::Create << EACCES << "Cannot create" << false;
    QTest::newRow("write") << Step::Write << ENOSPC << "Cannot write" << false;
    QTest::newRow("fsync") << Step::Sync << EIO << "Cannot flush" << false;
    QTest::newRow("rename") << Step::Rename << EBUSY << "Cannot replace" << false;
    QTest::newRow("write of an executable") << Step::Write << ENOSPC << "Cannot write" << true;
    QTest::newRow("rename of an executable") << Step::Rename << EXDEV << "Cannot replace" << true;
}

void AtomicFileTest::failingStepLeavesOldFileWhole() {
    QFETCH(AtomicWriteFault::Step, step);
    QFETCH(int, code);
    QFETCH(QString, what);
    QFETCH(bool, executable);
    TestWorld world;
    world.writeFile("drive/f.txt", "old content");
    world.writeFile("drive/other.txt", "other");
    const QString path = world.path("drive/f.txt");

    QString error;
    {
        const AtomicWriteFault fault(step, code, "/f.txt");
        // Only the path asked for fails.
        QVERIFY(writeFileAtomically(world.path("drive/other.txt"), "other, new"));
        const QByteArray bytes(100000, 'n');
        QVERIFY(executable ? !writeExecutableFileAtomically(path, bytes, &error)
                           : !writeFileAtomically(path, bytes, &error));
    }
    QVERIFY2(
        error.startsWith(what) && error.contains(path) && error.endsWith(qt_error_string(code)),
        qPrintable(error));
    QCOMPARE(world.readFile("drive/f.txt"), QByteArray("old content"));
    QCOMPARE(world.readFile("drive/other.txt"), QByteArray("other, new"));
    QCOMPARE(filesBelow(world.driveFolder()), QStringList({"f.txt", "other.txt"}));

    // Once the fault is gone the same write goes through.
    QVERIFY(writeFileAtomically(path, "new"));
    QCOMPARE(world.readFile("drive/f.txt"), QByteArray("new"));
}

void AtomicFileTest::fullDiskLeavesOldFileWhole() {
    // A real full disk: a tiny tmpfs, mounted by a child in a mount namespace of its own so
    // that nothing outside sees it (as root directly, else as root of a user namespace).
    TestWorld world;
    QVERIFY(QDir().mkpath(world.driveFolder()));
    QProcess child;
    QStringList arguments;
    if (::geteuid() != 0)
        arguments << "--map-root-user";
    arguments << "--mount"
              << "--propagation"
              << "private" << QCoreApplication::applicationFilePath() << "--write-on-full-disk"
              << world.driveFolder();
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start("unshare", arguments);
    if (!child.waitForStarted())
        QSKIP("unshare(1) is not available");
    QVERIFY(child.waitForFinished(60000));
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == kChildCannotMount)
        QSKIP("this machine allows no tmpfs mount in a namespace of our own");
    // unshare(1) itself ends with 1 when the kernel refuses it the namespaces.
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 1)
        QSKIP("this machine allows no mount namespace of our own");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), kChildPassed);
    // The tmpfs went with the child's namespace; the real folder was never written.
    QCOMPARE(filesBelow(world.driveFolder()), QStringList());
}

void AtomicFileTest::staleTemporaryFilesAreRemoved() {
    TestWorld world;
    const QString folder = world.programFolder();
    world.writeFile("program/pm.ini", "kept");
    world.writeFile("program/.dorvane-3k9x0a.tmp", "left by a crash");
    world.writeFile("program/.dorvane-zz.tmp", "left by a crash");
    world.writeFile("program/.dorvane-busy1.tmp", "a write under way");
    world.writeFile("program/.dorvane-Upper.tmp", "not a name of ours");
    world.writeFile("program/.dorvane-1.tmp.bak", "not a name of ours");
    world.writeFile("program/dorvane-1.tmp", "not a name of ours");
    world.writeFile("elsewhere/target", "outside");
    QVERIFY(QFile::link(world.path("elsewhere/target"), folder + "/.dorvane-link.tmp"));
    QVERIFY(QDir().mkpath(folder + "/.dorvane-folder.tmp"));

    // A write under way holds its temporary file locked.
    const int busy =
        ::open(QFile::encodeName(folder + "/.dorvane-busy1.tmp").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(busy >= 0);
    QCOMPARE(::flock(busy, LOCK_EX), 0);
    const int removed = removeStaleTemporaryFiles(folder);
    ::close(busy);

    QCOMPARE(removed, 2);
    QCOMPARE(QDir(folder).entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({".dorvane-1.tmp.bak", ".dorvane-Upper.tmp", ".dorvane-busy1.tmp",
                          ".dorvane-folder.tmp", ".dorvane-link.tmp", "dorvane-1.tmp", "pm.ini"}));
    QCOMPARE(world.readFile("elsewhere/target"), QByteArray("outside"));
    QCOMPARE(removeStaleTemporaryFiles(world.path("missing")), 0);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-on-full-disk") == 0)
        return writeOnFullDisk(argv[2]);
    QCoreApplication application(argc, argv);
    AtomicFileTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_atomicfile.moc"
