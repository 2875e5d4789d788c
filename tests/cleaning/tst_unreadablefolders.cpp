// Runs as an unprivileged user too: the "unreadable folder" rows skip as root, since root reads
// every folder; the test script must run this program again as an unprivileged user.

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "ShredReportText.h"
#include "TestWorld.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/CleanRun.h"
#include "cleaning/FolderCleaners.h"
#include "fs/WorkStop.h"
#include "platform/Drives.h"
#include "shredding/PatternFile.h"
#include "shredding/PatternSearch.h"
#include "shredding/PatternSearchView.h"
#include "shredding/SecureDeleteList.h"

namespace {

enum class Operation { Search, Sweep, DeleteList, Trash };

// Keeps the found files; the rest of the window does not matter here.
class ResultsView : public PatternSearchView {
  public:
    bool isAutoCleanTicked() const override { return false; }
    void showPatternPanel() override {}
    void showResultsPanel() override {}
    void setSideBarPageEnabled(bool) override {}
    void setCleanShown(bool) override {}
    void setCleanEnabled(bool) override {}
    void setCancelEnabled(bool) override {}
    void setResultsHeading(const QString&, const QString&) override {}
    void clearResults() override { locations.clear(); }
    void addResults(std::span<const FoundFile> files) override {
        for (const FoundFile& file : files)
            locations.append(file.location);
    }
    bool isResultTicked(int) const override { return true; }
    void showSearchProgress(const QString&) override {}
    void showCounters(const QString&, const QString&) override {}
    void letEventsThrough() override {}
    QStringList locations;
};

class NoGrid : public DeleteListView {
  public:
    void appendRow(int, const QString&) override {}
    void removeRow(int) override {}
    void setRowNumber(int, int) override {}
    void clearRows() override {}
};

// Both walkers hold one descriptor per level and treat a folder deeper than half the process's
// allowance (16 at the least) as one they cannot read: lowering the allowance makes a deep
// folder unreadable for root as well.
class DescriptorAllowance {
  public:
    explicit DescriptorAllowance(rlim_t descriptors) {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = descriptors;
        m_lowered = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorAllowance() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool isLowered() const { return m_lowered; }

  private:
    rlimit m_saved{};
    bool m_lowered = false;
};

QString deepChain() {
    QString chain;
    for (int level = 1; level <= 20; ++level)
        chain += QString::number(level) + '/';
    return chain;
}

}  // namespace

// Search, sweep, delete-list expansion and trash emptying each meet a folder they cannot read
// between two they can, in the same parent: everything else is still found or removed, the
// folder's own tree is left alone, and the status at the end says one folder could not be read.
class TestUnreadableFolders : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void onlyTheUnreadableFolderIsMissed_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("locked");
        const std::pair<const char*, Operation> operations[] = {
            {"search", Operation::Search},
            {"sweep", Operation::Sweep},
            {"delete list", Operation::DeleteList},
            {"trash", Operation::Trash}};
        for (const auto& [name, operation] : operations) {
            QTest::addRow("%s, unreadable folder", name) << operation << true;
            QTest::addRow("%s, folder too deep", name) << operation << false;
        }
    }

    void onlyTheUnreadableFolderIsMissed() {
        QFETCH(Operation, operation);
        QFETCH(bool, locked);
        if (locked && geteuid() == 0)
            QSKIP("permissions do not stop root; run this test as an unprivileged user");

        TestWorld world;
        const QString parent = operation == Operation::DeleteList ? "listed"
                               : operation == Operation::Trash    ? "data/Trash/files/trashed"
                                                                  : "drive/top";
        const QString deep = "b/" + deepChain() + "deep.tmp";
        const QStringList files{"a/a.tmp", "b/b.tmp", "b/" + deepChain() + "deep.tmp", "c/c.tmp",
                                "own.tmp"};
        for (const QString& file : files)
            world.writeFile(parent + '/' + file, "x");
        if (operation == Operation::Trash) {
            world.writeFile("data/Trash/info/trashed.trashinfo", "[Trash Info]\n");
            world.writeFile("data/Trash/files/other.txt", "x");
            world.writeFile("data/Trash/info/other.txt.trashinfo", "[Trash Info]\n");
        }
        world.writeFile("program/SearchPattern.txt", "*.tmp");
        const QStringList missed = locked ? QStringList{"b/b.tmp", deep} : QStringList{deep};

        const QString lockedFolder = world.path(parent + "/b");
        if (locked)
            QVERIFY(QFile::setPermissions(lockedFolder, QFileDevice::Permissions()));
        const auto unlock = [&] {
            QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        };
        const auto unlockAtEnd = qScopeGuard(unlock);

        ScriptedDialogs dialogs;
        RecordingStatus status;
        QString shown;
        QStringList found;
        {
            std::optional<DescriptorAllowance> allowance;
            if (!locked) {
                allowance.emplace(32);
                QVERIFY(allowance->isLowered());
            }
            WorkStop stop;
            switch (operation) {
                case Operation::Search: {
                    ResultsView view;
                    PatternSearch search(PatternFile::inProgramFolder(world.paths()),
                                         Drives(world.environment()), dialogs, status, view, stop);
                    search.StartFileSearch();
                    shown = dialogs.texts().last();
                    for (const QString& location : view.locations)
                        found.append(QDir(world.path(parent)).relativeFilePath(location));
                    break;
                }
                case Operation::Sweep:
                case Operation::Trash: {
                    QuietWindow window;
                    Options options;
                    if (operation == Operation::Trash)
                        options.setTicked(Options::Box::RecycleBin, true);
                    FakeRestart restart;
                    FakeClock clock;
                    LeftAloneStores leftAlone;
                    CleanRun run(window, options, status, dialogs, restart, clock, stop);
                    FolderCleaners::plugInto(run, world.paths(), status, leftAlone);
                    dialogs.answerQuestion(true);
                    run.CleanNow();
                    shown = status.lines.last();
                    break;
                }
                case Operation::DeleteList: {
                    NoGrid grid;
                    SecureDeleteList list(
                        grid, dialogs, status, [] {}, stop);
                    list.AddPathToDeleteList(world.path(parent));
                    dialogs.answerQuestion(true);
                    list.DeleteNow();
                    shown = status.lines.last();
                    break;
                }
            }
        }
        unlock();

        QStringList handled = files;
        for (const QString& file : missed)
            handled.removeOne(file);
        if (operation == Operation::Search) {
            found.sort();
            handled.sort();
            QCOMPARE(found, handled);
        } else {
            for (const QString& file : handled)
                QVERIFY2(!QFileInfo::exists(world.path(parent + '/' + file)), qPrintable(file));
        }
        for (const QString& file : missed)
            QVERIFY2(QFileInfo::exists(world.path(parent + '/' + file)), qPrintable(file));
        if (operation == Operation::Trash) {
            // What stays in the trash is still described; the rest went with its description.
            QVERIFY(QFileInfo::exists(world.path("data/Trash/info/trashed.trashinfo")));
            QVERIFY(!QFileInfo::exists(world.path("data/Trash/files/other.txt")));
            QVERIFY(!QFileInfo::exists(world.path("data/Trash/info/other.txt.trashinfo")));
        }

        const QString line = QStringLiteral("\r\n1 folder could not be read.");
        // The shred report that follows is tested on its own.
        shown = beforeShredReport(shown);
        switch (operation) {
            case Operation::Search:
                QCOMPARE(shown, "Search Completed..." + line);
                break;
            case Operation::Sweep:
            case Operation::Trash:
                QCOMPARE(shown, "Finished cleaning the system\r\nPlease restart your pc" + line);
                break;
            case Operation::DeleteList:
                QCOMPARE(shown,
                         "Finished Deleting " + QString::number(handled.size()) + " Files." + line);
                break;
        }
    }
};

QTEST_GUILESS_MAIN(TestUnreadableFolders)
#include "tst_unreadablefolders.moc"
