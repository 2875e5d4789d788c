#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "ShredReportText.h"
#include "TestWorld.h"
#include "browser/BrowserTraces.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/CleanRun.h"
#include "cleaning/CleanRunWindow.h"
#include "cleaning/FolderCleaners.h"
#include "cleaning/HistoryCleaner.h"
#include "cleaning/TrashCans.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "shredding/KeptFiles.h"

namespace {

using CountingReport = RecordingStatus;

QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

const QString kTrashFile = "data/Trash/files/old.txt";
const QString kMatch = "drive/top/match.tmp";

// A clean run of the world's folder cleaners, with fakes for the window and the services.
struct WorldRun {
    explicit WorldRun(const TestWorld& world) {
        // Not a member: the tests take the members apart by name. It outlives every run.
        static LeftAloneStores leftAlone;
        FolderCleaners::plugInto(run, world.paths(), report, leftAlone);
    }

    QuietWindow window;
    Options options;
    CountingReport report;
    ScriptedDialogs dialogs;
    FakeRestart restart;
    FakeClock clock;
    WorkStop stop;
    CleanRun run{window, options, report, dialogs, restart, clock, stop};
};

}  // namespace

class TestFolderCleaners : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void noHistoryFolderOnLinux() {
        QCOMPARE(HistoryCleaner::GetSpecialFolderPath(HistoryCleaner::kHistoryFolder), QString());
        CountingReport report;
        WorkStop stop;
        LeftAloneStores leftAlone;
        const BrowserTraces noBrowsers([] { return QList<BrowserProfile>(); });
        HistoryCleaner::CleanVisitedHistory(report, stop, noBrowsers, leftAlone);
        QCOMPARE(report.deleted, 0);
        QVERIFY(report.lines.isEmpty());
    }

    void historyWalkDestroysTheSecondLevelFolders() {
        TestWorld world;
        world.writeFile("History/index.dat", "stays");
        world.writeFile("History/Day1/day.dat", "stays");
        world.writeFile("History/Day1/Visits/a.url", "gone");
        world.writeFile("History/Day1/Visits/deeper/b.url", "gone");
        QDir().mkpath(world.path("History/Day1/Empty"));
        world.writeFile("History/Day2/Locked/c.url", "gone");
        QFile::setPermissions(world.path("History/Day2/Locked"),
                              QFile::ReadOwner | QFile::ExeOwner);
        QDir().mkpath(world.path("History/NoSubfolders"));
        world.writeFile("outside/secret.url", "keep");
        QVERIFY(QFile::link(world.path("outside"), world.path("History/Day2/Link")));
        QVERIFY(QFile::link(world.path("outside"), world.path("History/LinkedDay")));

        CountingReport report;
        WorkStop stop;
        HistoryCleaner::cleanHistoryFolder(world.path("History"), report, stop);

        QCOMPARE(report.deleted, 3);  // Visits, Empty, Locked
        QVERIFY(report.lines.isEmpty());
        QCOMPARE(entries(world.path("History")),
                 QStringList({"Day1", "Day2", "LinkedDay", "NoSubfolders", "index.dat"}));
        QCOMPARE(entries(world.path("History/Day1")), QStringList{"day.dat"});
        QCOMPARE(entries(world.path("History/Day2")), QStringList{"Link"});
        QCOMPARE(world.readFile("History/index.dat"), QByteArray("stays"));
        QCOMPARE(world.readFile("History/Day1/day.dat"), QByteArray("stays"));
        QCOMPARE(world.readFile("outside/secret.url"), QByteArray("keep"));
    }

    void historyWithoutSecondLevelChangesNothing() {
        TestWorld world;
        world.writeFile("History/Day1/day.dat", "stays");
        QDir().mkpath(world.path("History/Day2"));
        CountingReport report;
        WorkStop stop;
        HistoryCleaner::cleanHistoryFolder(world.path("History"), report, stop);
        QCOMPARE(report.deleted, 0);
        QCOMPARE(entries(world.path("History")), QStringList({"Day1", "Day2"}));
        QCOMPARE(world.readFile("History/Day1/day.dat"), QByteArray("stays"));
    }

    void emptyRecycleBinAlwaysShowsItsLine_data() {
        QTest::addColumn<bool>("withTrash");
        QTest::newRow("something in the trash") << true;
        QTest::newRow("the trash already empty") << false;
    }
    void emptyRecycleBinAlwaysShowsItsLine() {
        QFETCH(bool, withTrash);
        TestWorld world;
        if (withTrash)
            world.writeFile(kTrashFile, "old");
        CountingReport report;
        QVERIFY(FolderCleaners::EmptyRecycleBin(
            QString(), true, FolderCleaners::trashCansOf(world.paths()), report));
        QCOMPARE(report.lines, QStringList{"Cleaned the Recycle Bin"});
        QCOMPARE(report.deleted, 0);
        QVERIFY(!QFileInfo::exists(world.path(kTrashFile)));
    }

    void emptyRecycleBinOfOneDrive() {
        TestWorld world;
        const QString uid = QString::number(getuid());
        world.writeFile(kTrashFile, "old");
        world.writeFile("drive/.Trash-" + uid + "/files/d.txt", "old");
        CountingReport report;
        FolderCleaners::EmptyRecycleBin(world.driveFolder(), true,
                                        FolderCleaners::trashCansOf(world.paths()), report);
        QVERIFY(!QFileInfo::exists(world.path("drive/.Trash-" + uid + "/files/d.txt")));
        QVERIFY(QFileInfo::exists(world.path(kTrashFile)));
    }

    // The three cleaners at their steps of a run: the trash and History by their boxes, the
    // sweep on every run with the patterns up to the first empty line of the file.
    void pluggedIntoTheRun_data() {
        QTest::addColumn<QList<Options::Box>>("ticked");
        QTest::addColumn<bool>("trashEmptied");
        QTest::addColumn<QStringList>("lines");
        using Box = Options::Box;
        QTest::newRow("nothing ticked") << QList<Box>{} << false << QStringList{};
        QTest::newRow("recycle bin ticked")
            << QList<Box>{Box::RecycleBin} << true << QStringList{"Cleaned the Recycle Bin"};
        QTest::newRow("visited history ticked")
            << QList<Box>{Box::IeVisitedUrls} << false << QStringList{};
    }
    void pluggedIntoTheRun() {
        QFETCH(QList<Options::Box>, ticked);
        QFETCH(bool, trashEmptied);
        QFETCH(QStringList, lines);
        TestWorld world;
        world.writeFile(kTrashFile, "old");
        world.writeFile(kMatch, "match");
        world.writeFile("drive/top/other.txt", "other");
        WorldRun cleaning(world);
        auto& [window, options, report, dialogs, restart, clock, stop, run] = cleaning;
        tickOnly(options, ticked);
        world.writeFile("program/SearchPattern.txt", "*.tmp\r\n\r\n*.txt\r\n");

        run.RunCleaners();

        QCOMPARE(QFileInfo::exists(world.path(kTrashFile)), !trashEmptied);
        QVERIFY(!QFileInfo::exists(world.path(kMatch)));
        QCOMPARE(world.readFile("drive/top/other.txt"), QByteArray("other"));
        QCOMPARE(report.deleted, 1);
        QCOMPARE(report.lines, lines);

        // The file is read afresh on the next run.
        world.writeFile("program/SearchPattern.txt", "*.txt");
        run.RunCleaners();
        QVERIFY(!QFileInfo::exists(world.path("drive/top/other.txt")));
        QCOMPARE(report.deleted, 2);
    }

    // A match whose content the sweep cannot destroy is named at the run's end, in the status
    // box and in a message before the restart question; the next run starts with none.
    void aRunTellsWhatTheSweepKept() {
        TestWorld world;
        world.writeFile(kMatch, "match");
        QCOMPARE(link(QFile::encodeName(world.path(kMatch)).constData(),
                      QFile::encodeName(world.path("other name")).constData()),
                 0);
        world.writeFile("program/SearchPattern.txt", "*.tmp");
        WorldRun cleaning(world);
        auto& [window, options, report, dialogs, restart, clock, stop, run] = cleaning;
        dialogs.answerQuestion(true);
        dialogs.answerQuestion(false);

        run.CleanNow();

        QVERIFY(!QFileInfo::exists(world.path(kMatch)));
        QCOMPARE(world.readFile("other name"), QByteArray("match"));
        const QString told = "This file was not destroyed; its content is still on disk:\r\n" +
                             world.path(kMatch) + " (" +
                             KeptFiles::reasonText(KeptReason::HardLinked) + ")";
        QCOMPARE(beforeShredReport(report.lines.last()),
                 "Finished cleaning the system\r\nPlease restart your pc");
        QVERIFY(report.lines.last().endsWith("\r\nNot overwritten: 1\r\n" + told));
        QCOMPARE(dialogs.shown().size(), 3);
        QCOMPARE(dialogs.shown()[1].text, told);
        QCOMPARE(dialogs.shown()[1].icon, DialogIcon::Warning);
        QVERIFY(dialogs.shown()[2].text.startsWith("Finished cleaning files."));

        dialogs.answerQuestion(true);
        dialogs.answerQuestion(false);
        run.CleanNow();
        QCOMPARE(report.lines.last(), "Finished cleaning the system\r\nPlease restart your pc");
        QCOMPARE(dialogs.shown().size(), 5);
    }

    void noPatternFileSweepsNothing() {
        TestWorld world;
        world.writeFile(kMatch, "match");
        WorldRun cleaning(world);
        auto& [window, options, report, dialogs, restart, clock, stop, run] = cleaning;
        run.RunCleaners();
        QCOMPARE(world.readFile(kMatch), QByteArray("match"));
        QCOMPARE(report.deleted, 0);
    }
};

QTEST_GUILESS_MAIN(TestFolderCleaners)
#include "tst_foldercleaners.moc"
