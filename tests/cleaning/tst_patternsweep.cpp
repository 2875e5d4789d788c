#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include "Fakes.h"
#include "StoppingStatus.h"
#include "TestWorld.h"
#include "cleaning/PatternSweep.h"
#include "fs/WorkStop.h"
#include "platform/Drives.h"
#include "platform/StatusReport.h"
#include "shredding/ShredReport.h"

namespace {

using CountingReport = RecordingStatus;

const QStringList kTree = {
    "root.tmp",     "top/A.TMP",       "top/b.Tmp",        "top/deep/er/c.tmp",
    "top/keep.txt", "top/REPORT1.DOC", "top/REPORT12.DOC", "other/1st.txt",
    "other/x1.txt", "other/9 lives",   "other/report.doc",
};

// Every file left below the world's drive, relative to it.
QStringList filesLeft(const TestWorld& world) {
    QStringList left;
    QDirIterator it(world.driveFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left.append(QDir(world.driveFolder()).relativeFilePath(it.next()));
    left.sort();
    return left;
}

QStringList without(QStringList files, const QStringList& gone) {
    for (const QString& file : gone)
        files.removeAll(file);
    files.sort();
    return files;
}

}  // namespace

class TestPatternSweep : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void shredsMatchesBelowTheTopFolders_data() {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QStringList>("shredded");
        QTest::newRow("star dot tmp, any case, not in the root")
            << QStringList{"*.tmp"} << QStringList{"top/A.TMP", "top/b.Tmp", "top/deep/er/c.tmp"};
        QTest::newRow("question mark is one character")
            << QStringList{"report?.doc"} << QStringList{"top/REPORT1.DOC"};
        QTest::newRow("number sign is one digit")
            << QStringList{"#*"} << QStringList{"other/1st.txt", "other/9 lives"};
        QTest::newRow("a file matching two patterns goes once")
            << QStringList{"*.doc", "report*"}
            << QStringList{"top/REPORT1.DOC", "top/REPORT12.DOC", "other/report.doc"};
        QTest::newRow("empty list") << QStringList{} << QStringList{};
    }
    void shredsMatchesBelowTheTopFolders() {
        QFETCH(QStringList, patterns);
        QFETCH(QStringList, shredded);
        TestWorld world;
        for (const QString& file : kTree)
            world.writeFile("drive/" + file, "secret");
        CountingReport report;
        ShredReport kept;
        WorkStop stop;
        PatternSweep sweep([&] { return Drives(world.environment()).roots(); },
                           [&] { return patterns; }, report, kept, stop);
        sweep.SweepPatternFiles();
        QCOMPARE(filesLeft(world), without(kTree, shredded));
        QCOMPARE(report.deleted, shredded.size());
        QVERIFY(report.lines.isEmpty());
        QVERIFY(kept.kept().isEmpty());
        // Every shredded file is in the report, overwritten one way or the other.
        QCOMPARE(kept.count(ShredReport::Outcome::InPlace) +
                     kept.count(ShredReport::Outcome::MaySurvive),
                 shredded.size());
    }

    void readsThePatternsAfreshOnEveryRun() {
        TestWorld world;
        for (const QString& file : kTree)
            world.writeFile("drive/" + file, "secret");
        QStringList patterns = {"*.tmp"};
        int reads = 0;
        CountingReport report;
        ShredReport kept;
        WorkStop stop;
        PatternSweep sweep([&] { return Drives(world.environment()).roots(); },
                           [&] {
                               ++reads;
                               return patterns;
                           },
                           report, kept, stop);
        sweep.SweepPatternFiles();
        world.writeFile("drive/top/new.tmp", "x");
        world.writeFile("drive/top/new.txt", "x");
        patterns = {};
        sweep.SweepPatternFiles();
        QVERIFY(QFileInfo::exists(world.path("drive/top/new.tmp")));
        patterns = {"new.txt"};
        sweep.SweepPatternFiles();
        QCOMPARE(reads, 3);
        QVERIFY(QFileInfo::exists(world.path("drive/top/new.tmp")));
        QVERIFY(!QFileInfo::exists(world.path("drive/top/new.txt")));
        QCOMPARE(report.deleted, 4);
    }

    // The program closed while the second match is shredded: that one is finished, and no
    // other match is touched, in its folder or in a later one.
    void closingStopsAtTheFileUnderWay() {
        TestWorld world;
        QStringList files;
        for (const char* folder : {"one", "two"}) {
            for (int i = 0; i < 3; ++i) {
                files << QStringLiteral("drive/%1/%2.tmp").arg(folder).arg(i);
                world.writeFile(files.last(), files.last().toUtf8());
            }
        }
        WorkStop stop;
        StoppingStatus status(stop, 2);
        ShredReport kept;
        PatternSweep([&] { return Drives(world.environment()).roots(); },
                     [] { return QStringList{"*.tmp"}; }, status, kept, stop)
            .SweepPatternFiles();
        QCOMPARE(status.deleted, 2);
        QCOMPARE(filesLeft(world).size(), files.size() - 2);
        for (const QString& file : files) {
            if (QFile::exists(world.path(file)))
                QCOMPARE(world.readFile(file), file.toUtf8());
        }
    }

    void linksAreShreddedAsLinks() {
        TestWorld world;
        world.writeFile("outside/target.tmp", "keep");
        world.writeFile("outside/folder/inner.tmp", "keep");
        QDir().mkpath(world.path("drive/top"));
        QVERIFY(QFile::link(world.path("outside/target.tmp"), world.path("drive/top/link.tmp")));
        QVERIFY(QFile::link(world.path("outside/folder"), world.path("drive/top/folder")));
        CountingReport report;
        ShredReport kept;
        WorkStop stop;
        PatternSweep([&] { return Drives(world.environment()).roots(); },
                     [] { return QStringList{"*.tmp"}; }, report, kept, stop)
            .SweepPatternFiles();
        QVERIFY(!QFileInfo(world.path("drive/top/link.tmp")).isSymLink());
        QCOMPARE(world.readFile("outside/target.tmp"), QByteArray("keep"));
        QCOMPARE(world.readFile("outside/folder/inner.tmp"), QByteArray("keep"));
        // The user is told that only the link went, not that a file was kept.
        QVERIFY(kept.kept().isEmpty());
        QCOMPARE(kept.removedLinks(), QStringList{world.path("drive/top/link.tmp")});
        QVERIFY(kept.text().contains(world.path("drive/top/link.tmp") +
                                     " (link removed; what it points to was not touched)"));
    }
};

QTEST_GUILESS_MAIN(TestPatternSweep)
#include "tst_patternsweep.moc"
