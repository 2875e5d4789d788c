// Runs as an unprivileged user too: a test here skips as root, since root reads every folder;
// the test script must run this program again as an unprivileged user.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <functional>

#include "TestWorld.h"
#include "fs/FolderWalk.h"

namespace {

// Keeps the entries and the folders reported unreadable, as paths; can act when a folder opens.
class RecordingVisitor : public FolderWalkVisitor {
  public:
    bool stopRequested() const override { return stop; }
    void folderOpened(const WalkFolder& folder) override {
        events.append("opened " + text(folder.path));
        if (onFolderOpened)
            onFolderOpened(pathOf(folder.fd));
    }
    void entry(const WalkFolder& folder, std::string_view name) override {
        entries.append(QString::fromStdString(std::string(folder.path) + '/' + std::string(name)));
        events.append("entry " + entries.last());
    }
    void folderDone(const WalkFolder& parent, std::string_view name) override {
        events.append("done " + text(parent.path) + '/' + text(name));
    }
    void folderUnreadable(std::string_view path) override {
        unreadable.append(QString::fromStdString(std::string(path)));
    }

    static QString text(std::string_view bytes) {
        return QString::fromStdString(std::string(bytes));
    }

    static QString pathOf(int folderFd) {
        return QFileInfo(QStringLiteral("/proc/self/fd/") + QString::number(folderFd))
            .symLinkTarget();
    }

    QStringList entries;
    QStringList unreadable;
    QStringList events;  // "opened P", "entry P", "done P" in the order they came
    bool stop = false;
    std::function<void(const QString&)> onFolderOpened;
};

QStringList relativeTo(const QString& base, QStringList paths) {
    for (QString& path : paths)
        path = QDir(base).relativeFilePath(path);
    paths.sort();
    return paths;
}

// top/a/deep/y.txt, top/a/x.txt, top/own.txt, top/pipe (a named pipe) and top/link, a link to
// a folder outside the tree with a file in it.
QString makeTree(const TestWorld& world) {
    for (const char* file : {"top/a/deep/y.txt", "top/a/x.txt", "top/own.txt", "outside/o.txt"})
        world.writeFile(file, "x");
    const QString top = world.path("top");
    if (mkfifo(QFile::encodeName(top + "/pipe").constData(), 0600) != 0 ||
        !QFile::link(world.path("outside"), top + "/link"))
        return QString();
    return top;
}

}  // namespace

class tst_FolderWalk : public QObject {
    Q_OBJECT

  private slots:
    // Subfolders' trees come before a folder's own entries, a folder is done after all that was
    // in it, and a link is an entry, never entered. A search sees files and links only; a
    // removal sees every entry that is no folder.
    void visitsDeepestFirstAndFollowsNoLink_data() {
        QTest::addColumn<FolderWalk::Entries>("kept");
        QTest::addColumn<QStringList>("expected");
        const QStringList filesAndLinks{"a/deep/y.txt", "a/x.txt", "link", "own.txt"};
        QTest::newRow("files and links") << FolderWalk::Entries::FilesAndLinks << filesAndLinks;
        QTest::newRow("all but folders")
            << FolderWalk::Entries::AllButFolders << (filesAndLinks + QStringList{"pipe"});
    }
    void visitsDeepestFirstAndFollowsNoLink() {
        QFETCH(FolderWalk::Entries, kept);
        QFETCH(QStringList, expected);
        TestWorld world;
        const QString top = makeTree(world);
        QVERIFY(!top.isEmpty());
        RecordingVisitor visitor;
        QVERIFY(FolderWalk(kept).walk(QFile::encodeName(top).toStdString(), visitor));
        expected.sort();
        QCOMPARE(relativeTo(top, visitor.entries), expected);

        const auto at = [&](const QString& event) { return visitor.events.indexOf(event); };
        const QString a = top + "/a";
        QVERIFY(at("done " + a + "/deep") > at("entry " + a + "/deep/y.txt"));
        QVERIFY(at("entry " + a + "/x.txt") > at("done " + a + "/deep"));
        QVERIFY(at("done " + a) > at("entry " + a + "/x.txt"));
        QVERIFY(at("entry " + top + "/own.txt") > at("done " + a));
        QVERIFY(at("opened " + top) == 0);
        QCOMPARE(visitor.unreadable, QStringList());
    }

    // A folder deeper than the walk may hold open is reported and left out with its tree; the
    // rest is visited, the folder above it included.
    void folderTooDeepIsReportedAndLeftOut() {
        TestWorld world;
        const QString top = makeTree(world);
        QVERIFY(!top.isEmpty());
        RecordingVisitor visitor;
        FolderWalk walk;
        walk.setMaximumDepth(1);
        QVERIFY(!walk.walk(QFile::encodeName(top).toStdString(), visitor));
        QCOMPARE(visitor.unreadable, QStringList{top + "/a/deep"});
        QCOMPARE(relativeTo(top, visitor.entries),
                 QStringList({"a/x.txt", "link", "own.txt", "pipe"}));
    }

    // Once the stop is asked for, no further folder is entered; the folders already entered
    // still have their entries visited, and the walk counts as complete.
    void stopLetsEnteredFoldersFinish() {
        TestWorld world;
        const QString top = makeTree(world);
        QVERIFY(!top.isEmpty());
        RecordingVisitor visitor;
        visitor.onFolderOpened = [&](const QString& path) { visitor.stop = path.endsWith("/a"); };
        QVERIFY(FolderWalk().walk(QFile::encodeName(top).toStdString(), visitor));
        QCOMPARE(relativeTo(top, visitor.entries),
                 QStringList({"a/x.txt", "link", "own.txt", "pipe"}));
        QVERIFY(!visitor.events.contains("opened " + top + "/a/deep"));
    }

    // A folder that is gone, or is a folder no more, when the walk comes to it was not left
    // out by the walk: nothing to report, and the walk goes on with the rest.
    void folderGoneBeforeItsTurnIsNoError_data() {
        QTest::addColumn<bool>("replacedByFile");
        QTest::newRow("folder removed") << false;
        QTest::newRow("folder replaced by a file") << true;
    }
    void folderGoneBeforeItsTurnIsNoError() {
        QFETCH(bool, replacedByFile);
        TestWorld world;
        for (const char* file : {"top/a/a.txt", "top/b/b.txt", "top/c/c.txt", "top/own.txt"})
            world.writeFile(file, "x");
        const QString top = world.path("top");
        RecordingVisitor visitor;
        // The first of the three to be opened takes its siblings away.
        QString first;
        visitor.onFolderOpened = [&](const QString& path) {
            if (!first.isEmpty() || path == top)
                return;
            first = QFileInfo(path).fileName();
            for (const QString sibling : {"a", "b", "c"}) {
                if (sibling == first)
                    continue;
                QDir(top + '/' + sibling).removeRecursively();
                if (replacedByFile)
                    world.writeFile("top/" + sibling, "now a file");
            }
        };
        QVERIFY(FolderWalk().walk(QFile::encodeName(top).toStdString(), visitor));
        QCOMPARE(relativeTo(top, visitor.entries),
                 QStringList({first + '/' + first + ".txt", "own.txt"}));
        QCOMPARE(visitor.unreadable, QStringList());
    }

    // The folder named is reported when it is there but cannot be opened, not when it is
    // missing.
    void namedFolderIsReportedOnlyWhenThereButUnreadable() {
        TestWorld world;
        RecordingVisitor missing;
        QVERIFY(
            !FolderWalk().walk(QFile::encodeName(world.path("missing")).toStdString(), missing));
        QCOMPARE(missing.unreadable, QStringList());

        if (geteuid() == 0)
            QSKIP("permissions do not stop root; run this test as an unprivileged user");
        world.writeFile("locked/inside.txt", "x");
        const QString locked = world.path("locked");
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(
                locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        RecordingVisitor visitor;
        QVERIFY(!FolderWalk().walk(QFile::encodeName(locked).toStdString(), visitor));
        QCOMPARE(visitor.unreadable, QStringList{locked});
    }
};

QTEST_GUILESS_MAIN(tst_FolderWalk)
#include "tst_folderwalk.moc"
