// Runs as an unprivileged user too: a test here skips as root, since root reads every folder;
// the test script must run this program again as an unprivileged user.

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
    void folderOpened(const WalkFolder& folder) override {
        if (onFolderOpened)
            onFolderOpened(pathOf(folder.fd));
    }
    void entry(const WalkFolder& folder, std::string_view name) override {
        entries.append(QString::fromStdString(std::string(folder.path) + '/' + std::string(name)));
    }
    void folderUnreadable(std::string_view path) override {
        unreadable.append(QString::fromStdString(std::string(path)));
    }

    static QString pathOf(int folderFd) {
        return QFileInfo(QStringLiteral("/proc/self/fd/") + QString::number(folderFd))
            .symLinkTarget();
    }

    QStringList entries;
    QStringList unreadable;
    std::function<void(const QString&)> onFolderOpened;
};

QStringList relativeTo(const QString& base, QStringList paths) {
    for (QString& path : paths)
        path = QDir(base).relativeFilePath(path);
    paths.sort();
    return paths;
}

}  // namespace

class tst_FolderWalk : public QObject {
    Q_OBJECT

  private slots:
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
#include "tst_FolderWalk.moc"
