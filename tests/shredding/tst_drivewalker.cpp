// Runs as an unprivileged user too: the unreadable-folder row skips as root, since root reads
// every folder; the test script must run this program again as an unprivileged user (where the
// mount test, which needs root, skips in turn).

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>

#include "TestWorld.h"
#include "patterns/PatternList.h"
#include "platform/Drives.h"
#include "shredding/DriveWalker.h"

namespace {

// Records what a walk reports; each callback can also run a step of the test.
class RecordingListener : public DriveWalkListener {
  public:
    void folderEntered(const WalkPosition& position) override {
        entered.append(position.path());
        if (onFolderEntered)
            onFolderEntered(position.path());
    }
    void yieldPoint(const WalkPosition& position) override {
        ++yields;
        if (onYield)
            onYield(position.path());
    }
    void fileMatched(const MatchedFile& file) override {
        matched.append(file.path);
        lastMatch = file;
        if (onMatch)
            onMatch(file);
    }

    QStringList entered;
    QStringList matched;
    MatchedFile lastMatch;
    int yields = 0;
    std::function<void(const QString&)> onFolderEntered;
    std::function<void(const QString&)> onYield;
    std::function<void(const MatchedFile&)> onMatch;
};

QStringList relativeTo(const QString& base, const QStringList& paths) {
    QStringList relative;
    for (const QString& path : paths)
        relative.append(QDir(base).relativeFilePath(path));
    return relative;
}

bool makeLink(const QString& target, const QString& link) {
    return QFile::link(target, link);
}

}  // namespace

class tst_DriveWalker : public QObject {
    Q_OBJECT

  private slots:
    void findsMatchesBelowTheRootOnly_data();
    void findsMatchesBelowTheRootOnly();
    void reportsSubfoldersBeforeTheFolderOwnFiles();
    void reportsNameSizeDateAndFirstPattern();
    void walksDrivesInOrderAndSkipsMissingOnes();
    void neverFollowsSymbolicLinks();
    void folderSwappedForLinkDuringWalkLeadsNowhere();
    void doesNotEnterAnotherMount();
    void folderLeftOutHidesNothingElse_data();
    void folderLeftOutHidesNothingElse();
    void folderGoneBeforeItsTurnIsNoError_data();
    void folderGoneBeforeItsTurnIsNoError();
    void cancelLetsEnteredFoldersFinish();
    void cancelBeforeTopLevelFolderStopsEverything();
};

void tst_DriveWalker::findsMatchesBelowTheRootOnly_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("found");

    QTest::newRow("in the root") << "a.tmp" << false;
    QTest::newRow("one below") << "sub/b.tmp" << true;
    QTest::newRow("deep below, other case") << "sub/x/y/z/C.TMP" << true;
    QTest::newRow("not matching") << "sub/b.txt" << false;
    QTest::newRow("hidden folder") << ".cache/d.tmp" << true;
    QTest::newRow("name with blank") << "my docs/e f.tmp" << true;
}

void tst_DriveWalker::findsMatchesBelowTheRootOnly() {
    QFETCH(QString, file);
    QFETCH(bool, found);
    TestWorld world;
    world.writeFile("drive/" + file, "x");
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker(Drives(world.environment()).roots(), patterns, listener).walk();
    QCOMPARE(listener.matched, found ? QStringList{world.path("drive/" + file)} : QStringList{});
}

void tst_DriveWalker::reportsSubfoldersBeforeTheFolderOwnFiles() {
    TestWorld world;
    world.writeFile("drive/top/own.tmp", "x");
    world.writeFile("drive/top/child/inner.tmp", "x");
    world.writeFile("drive/top/child/grandchild/deepest.tmp", "x");
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker(Drives(world.environment()).roots(), patterns, listener).walk();
    QCOMPARE(
        relativeTo(world.driveFolder(), listener.matched),
        QStringList({"top/child/grandchild/deepest.tmp", "top/child/inner.tmp", "top/own.tmp"}));
    QCOMPARE(relativeTo(world.driveFolder(), listener.entered),
             QStringList({"top", "top/child", "top/child/grandchild"}));
}

void tst_DriveWalker::reportsNameSizeDateAndFirstPattern() {
    TestWorld world;
    world.writeFile("drive/top/Report1.doc", QByteArray(1234, 'r'));
    const QDateTime stamp(QDate(2021, 5, 6), QTime(7, 8, 9));
    QFile file(world.path("drive/top/Report1.doc"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    const PatternList patterns({"*.txt", "report?.doc", "*.doc"});
    RecordingListener listener;
    DriveWalker(Drives(world.environment()).roots(), patterns, listener).walk();
    QCOMPARE(listener.matched.size(), 1);
    QCOMPARE(listener.lastMatch.path, world.path("drive/top/Report1.doc"));
    QCOMPARE(listener.lastMatch.name, QString("Report1.doc"));
    QCOMPARE(listener.lastMatch.size, 1234);
    QCOMPARE(listener.lastMatch.lastModified, stamp);
    QCOMPARE(listener.lastMatch.patternIndex, 1);
}

void tst_DriveWalker::walksDrivesInOrderAndSkipsMissingOnes() {
    TestWorld world;
    world.writeFile("second/top/b.tmp", "x");
    world.writeFile("first/top/a.tmp", "x");
    const QStringList roots = {world.path("first"), world.path("missing"), world.path("second/")};
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker(roots, patterns, listener).walk();
    QCOMPARE(relativeTo(world.root(), listener.matched),
             QStringList({"first/top/a.tmp", "second/top/b.tmp"}));
}

void tst_DriveWalker::neverFollowsSymbolicLinks() {
    TestWorld world;
    world.writeFile("outside/secret.tmp", "keep");
    world.writeFile("drive/top/real.tmp", "x");
    QVERIFY(makeLink(world.path("outside"), world.path("drive/top/linkedfolder")));
    QVERIFY(makeLink(world.path("outside"), world.path("drive/rootlink")));
    QVERIFY(makeLink(world.path("outside/secret.tmp"), world.path("drive/top/link.tmp")));
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker(Drives(world.environment()).roots(), patterns, listener).walk();
    // The link named like a match is reported as itself; nothing behind a link is.
    listener.matched.sort();
    QCOMPARE(relativeTo(world.driveFolder(), listener.matched),
             QStringList({"top/link.tmp", "top/real.tmp"}));
}

void tst_DriveWalker::folderSwappedForLinkDuringWalkLeadsNowhere() {
    TestWorld world;
    world.writeFile("outside/secret.tmp", "keep");
    world.writeFile("drive/top/one/a.tmp", "x");
    world.writeFile("drive/top/two/b.tmp", "x");
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    QString swapped;
    // Once top is listed and its first subfolder entered, the other one becomes a link.
    listener.onFolderEntered = [&](const QString& path) {
        if (!swapped.isEmpty() || QFileInfo(path).dir().dirName() != "top")
            return;
        const QString other = QFileInfo(path).fileName() == "one" ? "two" : "one";
        swapped = world.path("drive/top/" + other);
        QVERIFY(QDir().rename(swapped, world.path("moved")));
        QVERIFY(makeLink(world.path("outside"), swapped));
    };
    DriveWalker(Drives(world.environment()).roots(), patterns, listener).walk();
    QVERIFY(!swapped.isEmpty());
    QCOMPARE(listener.matched.size(), 1);
    QVERIFY(!listener.matched.first().startsWith(swapped));
    QCOMPARE(world.readFile("outside/secret.tmp"), QByteArray("keep"));
}

void tst_DriveWalker::doesNotEnterAnotherMount() {
    if (geteuid() != 0)
        QSKIP("mounting needs root");
    TestWorld world;
    world.writeFile("drive/top/here.tmp", "x");
    const QString mountPoint = world.path("drive/top/mounted");
    QVERIFY(QDir().mkpath(mountPoint));
    if (mount("dorvane-test", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("tmpfs cannot be mounted here");
    const auto unmount =
        qScopeGuard([&] { umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH); });
    world.writeFile("drive/top/mounted/inner/there.tmp", "x");

    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker(Drives(world.environment()).roots(), patterns, listener).walk();
    QCOMPARE(relativeTo(world.driveFolder(), listener.matched), QStringList({"top/here.tmp"}));

    // The mount walked as a drive of its own.
    RecordingListener ownDrive;
    DriveWalker({mountPoint}, patterns, ownDrive).walk();
    QCOMPARE(ownDrive.matched, QStringList({mountPoint + "/inner/there.tmp"}));
}

// A folder the walk cannot enter sits between two it can, below a top-level folder that has
// files of its own and is followed by another. Only that folder's tree is missed, and it is
// counted. A permission stops any user but root; too deep a tree stops root as well.
void tst_DriveWalker::folderLeftOutHidesNothingElse_data() {
    using P = QFileDevice;
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QFileDevice::Permissions>("permissions");
    QTest::addColumn<int>("maximumDepth");
    QTest::addColumn<QStringList>("missed");
    QTest::addColumn<int>("unreadable");
    const QStringList inB{"top/b/b.tmp", "top/b/sub/s.tmp"};
    QTest::newRow("unreadable folder") << true << P::Permissions() << 64 << inB << 1;
    // Its names can be read, its files and its subfolder not: both count.
    QTest::newRow("folder without search right")
        << true << P::Permissions(P::ReadOwner) << 64 << inB << 2;
    QTest::newRow("folder too deep")
        << false << P::Permissions() << 2 << QStringList{"top/b/sub/s.tmp"} << 1;
}

void tst_DriveWalker::folderLeftOutHidesNothingElse() {
    QFETCH(bool, locked);
    QFETCH(QFileDevice::Permissions, permissions);
    QFETCH(int, maximumDepth);
    QFETCH(QStringList, missed);
    QFETCH(int, unreadable);
    if (locked && geteuid() == 0)
        QSKIP("permissions do not stop root; run this test as an unprivileged user");
    TestWorld world;
    const QStringList files{"next/n.tmp",  "top/a/a.tmp",     "top/b/b.tmp",
                            "top/c/c.tmp", "top/b/sub/s.tmp", "top/own.tmp"};
    for (const QString& file : files)
        world.writeFile("drive/" + file, "x");
    const QString lockedFolder = world.path("drive/top/b");
    if (locked)
        QVERIFY(QFile::setPermissions(lockedFolder, permissions));
    const auto unlock = [&] {
        QFile::setPermissions(
            lockedFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const auto unlockAtEnd = qScopeGuard(unlock);

    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker walker(Drives(world.environment()).roots(), patterns, listener);
    walker.setMaximumDepth(std::size_t(maximumDepth));
    walker.walk();
    QStringList found = relativeTo(world.driveFolder(), listener.matched);
    found.sort();
    QStringList expected = files;
    for (const QString& file : missed)
        expected.removeOne(file);
    expected.sort();
    QCOMPARE(found, expected);
    QCOMPARE(walker.unreadableFolders(), unreadable);

    // The next walk counts afresh.
    if (locked)
        unlock();
    walker.walk();
    QCOMPARE(walker.unreadableFolders(), locked ? 0 : 1);
}

// A folder that is gone, or is a folder no more, when the walk comes to it was not left out
// by the walk: nothing to count, and the walk goes on.
void tst_DriveWalker::folderGoneBeforeItsTurnIsNoError_data() {
    QTest::addColumn<bool>("replacedByFile");
    QTest::newRow("folder removed") << false;
    QTest::newRow("folder replaced by a file") << true;
}

void tst_DriveWalker::folderGoneBeforeItsTurnIsNoError() {
    QFETCH(bool, replacedByFile);
    TestWorld world;
    for (const char* file : {"top/a/a.tmp", "top/b/b.tmp", "top/c/c.tmp", "top/own.tmp"})
        world.writeFile(QStringLiteral("drive/") + file, "x");
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    // The first of the three to be entered takes its siblings away.
    QString first;
    listener.onFolderEntered = [&](const QString& path) {
        if (!first.isEmpty() || QFileInfo(path).dir().dirName() != "top")
            return;
        first = QFileInfo(path).fileName();
        for (const QString sibling : {"a", "b", "c"}) {
            if (sibling == first)
                continue;
            QDir(world.path("drive/top/" + sibling)).removeRecursively();
            if (replacedByFile)
                world.writeFile("drive/top/" + sibling, "now a file");
        }
    };
    DriveWalker walker(Drives(world.environment()).roots(), patterns, listener);
    walker.walk();
    QCOMPARE(relativeTo(world.driveFolder(), listener.matched),
             QStringList({"top/" + first + "/" + first + ".tmp", "top/own.tmp"}));
    QCOMPARE(walker.unreadableFolders(), 0);
}

void tst_DriveWalker::cancelLetsEnteredFoldersFinish() {
    TestWorld world;
    world.writeFile("drive/top/own.tmp", "x");
    world.writeFile("drive/top/parent/parent.tmp", "x");
    world.writeFile("drive/top/parent/one/a.tmp", "x");
    world.writeFile("drive/top/parent/two/b.tmp", "x");
    world.writeFile("drive/zzz-other/c.tmp", "x");
    world.writeFile("drive/aaa-other/c.tmp", "x");
    world.writeFile("second/top/d.tmp", "x");
    QStringList roots = Drives(world.environment()).roots();
    roots.append(world.path("second"));

    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker walker(roots, patterns, listener);
    listener.onMatch = [&](const MatchedFile& file) {
        if (file.name == "a.tmp" || file.name == "b.tmp")
            walker.cancel();
    };
    walker.walk();
    QVERIFY(walker.isCancelled());
    // Only one of the two sibling folders was entered; the folders around it still had their
    // own files examined; nothing after them was entered.
    const QStringList found = relativeTo(world.root(), listener.matched);
    QCOMPARE(found.size(), 3);
    QVERIFY(found[0] == "drive/top/parent/one/a.tmp" || found[0] == "drive/top/parent/two/b.tmp");
    QCOMPARE(found.mid(1), QStringList({"drive/top/parent/parent.tmp", "drive/top/own.tmp"}));

    // The next walk starts afresh.
    listener.matched.clear();
    listener.onMatch = nullptr;
    walker.walk();
    QCOMPARE(listener.matched.size(), 7);
}

void tst_DriveWalker::cancelBeforeTopLevelFolderStopsEverything() {
    TestWorld world;
    world.writeFile("drive/top/a.tmp", "x");
    world.writeFile("drive/other/b.tmp", "x");
    world.writeFile("second/top/c.tmp", "x");
    const PatternList patterns({"*.tmp"});
    RecordingListener listener;
    DriveWalker walker({world.driveFolder(), world.path("second")}, patterns, listener);
    // The first yield comes before the first top-level folder is entered.
    listener.onYield = [&](const QString&) { walker.cancel(); };
    walker.walk();
    QCOMPARE(listener.matched, QStringList());
    QCOMPARE(listener.entered, QStringList());
    QCOMPARE(listener.yields, 1);
}

QTEST_GUILESS_MAIN(tst_DriveWalker)
#include "tst_drivewalker.moc"
