// Runs as an unprivileged user too: there a folder without rights cannot be read, which root
// always can; the test script runs this program again as an unprivileged user.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>
#include <functional>
#include <thread>

#include "TestWorld.h"
#include "fs/ReadAheadWalk.h"

namespace {

// Picks the names ending in ".m"; the tag is the name's length.
class MarkedNames : public EntrySieve {
  public:
    int tag(std::string_view name) const override {
        return name.size() > 2 && name.substr(name.size() - 2) == ".m" ? int(name.size()) : -1;
    }
};

// Writes down everything the walk says, in order, and checks that each sieved entry is reached
// through a descriptor of its own folder as the very entry that was looked at.
class Recorder : public SievedWalkVisitor {
  public:
    bool stopRequested() const override { return stopAfter >= 0 && events.size() >= stopAfter; }
    void subfolderAhead(const WalkFolder& parent, std::string_view name) override {
        events << "ahead " + text(parent.path) + '/' + text(name);
    }
    void folderOpened(const WalkFolder& folder) override {
        events << QStringLiteral("opened %1 %2 %3")
                      .arg(text(folder.path))
                      .arg(folder.depth)
                      .arg(folder.listedInFull);
        if (onOpened)
            onOpened(text(folder.path));
        if (pauseOnce > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseOnce));
            pauseOnce = 0;
        }
    }
    void entriesAhead(const WalkFolder& folder) override {
        events << "entries " + text(folder.path);
    }
    void entry(const WalkFolder& folder, std::string_view name) override {
        events << "entry " + text(folder.path) + '/' + text(name);
    }
    void sieved(const WalkFolder& folder, std::string_view name,
                const SievedEntry& entry) override {
        events << QStringLiteral("sieved %1 %2 %3 %4")
                      .arg(text(name))
                      .arg(entry.tag)
                      .arg(entry.error)
                      .arg(entry.status.st_size);
        struct stat byPath {};
        struct stat byFolder {};
        struct stat folderItself {};
        const std::string path = std::string(folder.path) + '/' + std::string(name);
        const bool same = lstat(path.c_str(), &byPath) == 0 &&
                          fstatat(folder.fd, name.data(), &byFolder, AT_SYMLINK_NOFOLLOW) == 0 &&
                          stat(std::string(folder.path).c_str(), &folderItself) == 0;
        struct stat open {};
        if (!same || fstat(folder.fd, &open) != 0 || open.st_ino != folderItself.st_ino ||
            byFolder.st_ino != byPath.st_ino || entry.status.st_ino != byPath.st_ino)
            wrongDescriptors << QString::fromStdString(path);
    }
    void folderDone(const WalkFolder& parent, std::string_view name) override {
        events << "done " + text(parent.path) + '/' + text(name);
    }
    void folderUnreadable(std::string_view path) override { events << "unreadable " + text(path); }

    static QString text(std::string_view bytes) {
        return QString::fromStdString(std::string(bytes));
    }

    QStringList events;
    QStringList wrongDescriptors;
    qsizetype stopAfter = -1;
    int pauseOnce = 0;  // milliseconds the first folder keeps the walk waiting
    std::function<void(const QString&)> onOpened;
};

// Four levels of folders, three to a folder, each with a marked file, a plain one and, here
// and there, a link to a folder, a pipe and a folder without rights.
QString makeTree(const TestWorld& world) {
    QStringList folders{"top"};
    QStringList level{"top"};
    for (int depth = 0; depth < 3; ++depth) {
        QStringList next;
        for (const QString& folder : level)
            for (int i = 0; i < 3; ++i)
                next << folder + QStringLiteral("/d%1").arg(i);
        folders += next;
        level = next;
    }
    int n = 0;
    for (const QString& folder : folders) {
        world.writeFile(folder + QStringLiteral("/f%1.m").arg(n), QByteArray(n, 'x'));
        world.writeFile(folder + QStringLiteral("/plain%1.txt").arg(n), "x");
        if (n % 5 == 1 && !QFile::link(world.path("top"), world.path(folder + "/up")))
            return {};
        if (n % 7 == 2 &&
            mkfifo(QFile::encodeName(world.path(folder + "/pipe.m")).constData(), 0600) != 0)
            return {};
        ++n;
    }
    world.writeFile("top/d1/closed/hidden.m", "x");
    if (chmod(QFile::encodeName(world.path("top/d1/closed")).constData(), 0) != 0)
        return {};
    return world.path("top");
}

QStringList walked(const QString& top, unsigned workers, ReadAheadWalk::Entries entries,
                   ReadAheadWalk::TopEntries topEntries, qsizetype stopAfter = -1,
                   std::size_t maxDepth = 0, int pause = 0, bool* complete = nullptr,
                   QStringList* wrong = nullptr,
                   std::function<void(const QString&)> onOpened = {}) {
    const MarkedNames sieve;
    ReadAheadWalk walk(sieve, entries, topEntries);
    walk.setWorkers(workers);
    if (maxDepth > 0)
        walk.setMaximumDepth(maxDepth);
    Recorder recorder;
    recorder.stopAfter = stopAfter;
    recorder.pauseOnce = pause;
    recorder.onOpened = std::move(onOpened);
    const bool done = walk.walk(QFile::encodeName(top).toStdString(), recorder);
    if (complete)
        *complete = done;
    if (wrong)
        *wrong = recorder.wrongDescriptors;
    for (QString& event : recorder.events)
        event.replace(top, "TOP");
    return recorder.events;
}

}  // namespace

class tst_ReadAheadWalk : public QObject {
    Q_OBJECT

  private slots:
    // Read ahead on several threads, the walk tells the visitor exactly what the walk on the
    // calling thread tells it, in the same order: also when the visitor stops it part way,
    // when folders lie too deep, and whichever entries and top entries it is asked for.
    void tellsWhatTheWalkInPlaceTells_data() {
        QTest::addColumn<ReadAheadWalk::Entries>("entries");
        QTest::addColumn<ReadAheadWalk::TopEntries>("topEntries");
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<int>("maxDepth");
        using E = ReadAheadWalk::Entries;
        using T = ReadAheadWalk::TopEntries;
        QTest::newRow("everything") << E::AllButFolders << T::Visited << -1 << 0;
        QTest::newRow("files and links, no top") << E::FilesAndLinks << T::LeftOut << -1 << 0;
        QTest::newRow("too deep") << E::FilesAndLinks << T::LeftOut << -1 << 2;
        QTest::newRow("stop at once") << E::AllButFolders << T::Visited << 1 << 0;
        QTest::newRow("stop early") << E::AllButFolders << T::Visited << 7 << 0;
        QTest::newRow("stop halfway") << E::FilesAndLinks << T::LeftOut << 150 << 0;
        QTest::newRow("stop late") << E::AllButFolders << T::Visited << 400 << 0;
    }
    void tellsWhatTheWalkInPlaceTells() {
        QFETCH(ReadAheadWalk::Entries, entries);
        QFETCH(ReadAheadWalk::TopEntries, topEntries);
        QFETCH(int, stopAfter);
        QFETCH(int, maxDepth);
        TestWorld world;
        const QString top = makeTree(world);
        QVERIFY(!top.isEmpty());
        // The world can be removed again whatever the test comes to.
        const auto reopen = qScopeGuard(
            [&] { chmod(QFile::encodeName(world.path("top/d1/closed")).constData(), 0700); });
        bool inPlaceComplete = false;
        bool aheadComplete = false;
        QStringList wrong;
        const QStringList inPlace =
            walked(top, 1, entries, topEntries, stopAfter, maxDepth, 0, &inPlaceComplete);
        QVERIFY(!inPlace.isEmpty());
        for (const unsigned workers : {2u, 6u}) {
            const QStringList ahead = walked(top, workers, entries, topEntries, stopAfter, maxDepth,
                                             0, &aheadComplete, &wrong);
            QCOMPARE(ahead, inPlace);
            QCOMPARE(aheadComplete, inPlaceComplete);
            QCOMPARE(wrong, QStringList());
        }
    }

    // A visitor that keeps the walk waiting lets the threads read far ahead: more folders
    // with picked entries than the walk keeps open, which it opens again when their turn
    // comes, still as the folders that were read.
    void aSlowVisitorGetsTheSameFolders() {
        TestWorld world;
        for (int i = 0; i < 400; ++i)
            world.writeFile(QStringLiteral("top/a/d%1/x%1.m").arg(i, 3, 10, QChar('0')), "x");
        const QString top = world.path("top");
        const auto entries = ReadAheadWalk::Entries::FilesAndLinks;
        const auto topEntries = ReadAheadWalk::TopEntries::Visited;
        const QStringList inPlace = walked(top, 1, entries, topEntries);
        QStringList wrong;
        const QStringList ahead = walked(top, 4, entries, topEntries, -1, 0, 300, nullptr, &wrong);
        QCOMPARE(ahead, inPlace);
        QCOMPARE(wrong, QStringList());
        QCOMPARE(ahead.filter("sieved ").size(), 400);
    }

    // Folders read ahead that are gone, swapped for a link or a file, or for another folder by
    // the time their turn comes are taken as they are then: nothing behind the link is seen,
    // the other folder is walked, and what is gone is no error.
    void foldersChangedBeforeTheirTurnAreTakenAsTheyAreThen() {
        for (const unsigned workers : {1u, 4u}) {
            TestWorld world;
            const QString top = makeTree(world);
            QVERIFY(!top.isEmpty());
            const auto reopen = qScopeGuard(
                [&] { chmod(QFile::encodeName(world.path("top/d1/closed")).constData(), 0700); });
            world.writeFile("elsewhere/outside.m", "x");
            world.writeFile("other/d0/inner.m", "x");
            bool changed = false;
            // Once the first folder below the top is entered, the trees of its siblings
            // change: a folder swapped for a link, one for a file, one for another folder,
            // one gone.
            const auto change = [&](const QString& path) {
                if (changed || QFileInfo(path).path() != top)
                    return;
                changed = true;
                QStringList siblings{"d0", "d1", "d2"};
                siblings.removeOne(QFileInfo(path).fileName());
                const QString first = "top/" + siblings[0];
                const QString second = "top/" + siblings[1];
                QVERIFY(QDir().rename(world.path(first + "/d0"), world.path("moved")));
                QVERIFY(QFile::link(world.path("elsewhere"), world.path(first + "/d0")));
                QVERIFY(QDir(world.path(first + "/d1")).removeRecursively());
                world.writeFile(first + "/d1", "now a file");
                QVERIFY(QDir(world.path(first + "/d2")).removeRecursively());
                QVERIFY(QDir().rename(world.path("other/d0"), world.path(first + "/d2")));
                QVERIFY(QDir(world.path(second + "/d0")).removeRecursively());
            };
            const QStringList events =
                walked(top, workers, ReadAheadWalk::Entries::FilesAndLinks,
                       ReadAheadWalk::TopEntries::Visited, -1, 0, 100, nullptr, nullptr, change);
            QVERIFY(changed);
            QVERIFY(!events.join('\n').contains("outside.m"));
            QVERIFY(events.contains("sieved inner.m 7 0 1"));
            // Only the folder without rights, where rights count.
            QCOMPARE(events.filter("unreadable ").size(), geteuid() == 0 ? 0 : 1);
            QVERIFY(!events.join('\n').contains("/moved"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ReadAheadWalk)
#include "tst_readaheadwalk.moc"
