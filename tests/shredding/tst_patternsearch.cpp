#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "ShredReportText.h"
#include "StoppingStatus.h"
#include "TestWorld.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "shredding/KeptFiles.h"
#include "shredding/PatternSearch.h"
#include "shredding/PatternSearchView.h"
#include "shredding/SearchFigures.h"

namespace {

const QString kCleanQuestion = QStringLiteral(
    "You are about to clean all your privacy related files.\r\n"
    "Please ensure that all instances of Internet Explorer, Media Player and other applications "
    "are closed.\r\n"
    "Press Yes to continue?");

using CountingReport = RecordingStatus;

// Keeps what the search showed; the list's ticks can be changed as a user would.
class RecordingView : public PatternSearchView {
  public:
    bool isAutoCleanTicked() const override { return autoClean; }
    void showPatternPanel() override { panels.append("patterns"); }
    void showResultsPanel() override { panels.append("results"); }
    void setSideBarPageEnabled(bool enabled) override { sideBarEnabled = enabled; }
    void setCleanShown(bool shown) override { cleanShown.append(shown); }
    void setCleanEnabled(bool enabled) override { cleanEnabled = enabled; }
    void setCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void setResultsHeading(const QString& heading, const QString& subHeading) override {
        headings = {heading, subHeading};
    }
    void clearResults() override {
        rows.clear();
        ticks.clear();
    }
    void addResults(std::span<const FoundFile> added) override {
        rows.append(QList<FoundFile>(added.begin(), added.end()));
        ticks.append(QList<bool>(added.size(), true));
    }
    bool isResultTicked(int row) const override { return ticks.value(row); }
    void showSearchProgress(const QString& text) override { progress = text; }
    void showCounters(const QString& files, const QString& space) override {
        counters = {files, space};
    }
    void letEventsThrough() override {
        ++events;
        if (onEvents)
            onEvents();
    }

    bool autoClean = false;
    QStringList panels;
    bool sideBarEnabled = true;
    QList<bool> cleanShown;
    bool cleanEnabled = true;
    bool cancelEnabled = true;
    QStringList headings;
    QList<FoundFile> rows;
    QList<bool> ticks;
    QString progress;
    QStringList counters;
    int events = 0;
    std::function<void()> onEvents;
};

QByteArray halfMegabyte() {
    return QByteArray(524288, 'd');
}

QStringList names(const std::vector<FoundFile>& files) {
    QStringList result;
    for (const FoundFile& file : files)
        result.append(file.name);
    return result;
}

}  // namespace

class tst_PatternSearch : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CountingReport> m_status;
    WorkStop m_stop;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<PatternSearch> m_search;

    // Two matches of half a megabyte below the one top-level folder, and files that must
    // never be found: one in the drive's root, one matching only a pattern behind an empty line.
    void prepareTree() {
        m_world->writeFile("program/SearchPattern.txt", "*.tmp\r\n x* \r\n\r\n*.txt");
        m_world->writeFile("drive/root.tmp", "r");
        m_world->writeFile("drive/top/y.tmp", halfMegabyte());
        m_world->writeFile("drive/top/sub/x.TMP", halfMegabyte());
        m_world->writeFile("drive/top/sub/note.txt", "n");
    }
    bool exists(const QString& relative) const { return QFile::exists(m_world->path(relative)); }

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        m_world = std::make_unique<TestWorld>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_status = std::make_unique<CountingReport>();
        m_view = std::make_unique<RecordingView>();
        m_search = std::make_unique<PatternSearch>(PatternFile::inProgramFolder(m_world->paths()),
                                                   Drives(m_world->environment()), *m_dialogs,
                                                   *m_status, *m_view, m_stop);
    }
    void cleanup() {
        m_search.reset();
        m_world.reset();
    }

    void megabytesInTheLocaleFormat_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("nothing") << qint64(0) << us << "0.00 MB";
        QTest::newRow("one") << qint64(1048576) << us << "1.00 MB";
        QTest::newRow("one and a half") << qint64(1572864) << us << "1.50 MB";
        QTest::newRow("grouped") << qint64(1294467072) << us << "1,234.50 MB";
        QTest::newRow("beyond 2 GiB") << qint64(3221225472) << us << "3,072.00 MB";
        QTest::newRow("decimal comma") << qint64(1572864) << QLocale(QLocale::German) << "1,50 MB";
    }
    void megabytesInTheLocaleFormat() {
        QFETCH(qint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(SearchFigures::megabytes(bytes, locale), text);
    }

    void searchListsEachMatchOnceAndCountsIt() {
        prepareTree();
        const QDateTime stamp(QDate(2021, 5, 6), QTime(7, 8, 9));
        QFile touched(m_world->path("drive/top/sub/x.TMP"));
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
        touched.close();

        m_search->StartFileSearch();

        // Subfolders come before a folder's own files; x.TMP matches both patterns.
        QCOMPARE(names(m_search->results()), QStringList({"x.TMP", "y.tmp"}));
        QCOMPARE(m_view->rows.size(), 2);
        const FoundFile& first = m_view->rows[0];
        QCOMPARE(first.name, QString("x.TMP"));
        QCOMPARE(first.location, m_world->path("drive/top/sub/x.TMP"));
        QCOMPARE(first.size, 524288);
        QCOMPARE(first.lastModified, stamp);
        QCOMPARE(m_view->counters, QStringList({"Files Found: 2", "Used Space: 1.00 MB"}));
        QVERIFY2(m_view->progress.startsWith("Searching: " + m_world->path("drive/top/")),
                 qPrintable(m_view->progress));
        QCOMPARE(m_view->panels, QStringList{"results"});
        QCOMPARE(m_view->headings,
                 QStringList({"Search Results", "You Can select and delete Files"}));
        QVERIFY(m_view->sideBarEnabled);
        QVERIFY(m_view->cleanEnabled);
        QCOMPARE(m_dialogs->texts(), QStringList{"Search Completed..."});
        QCOMPARE(m_dialogs->shown().last().icon, DialogIcon::Information);
        QVERIFY(exists("drive/top/y.tmp") && exists("drive/top/sub/x.TMP"));
        QCOMPARE(m_status->deleted, 0);
    }

    void generalDateHasNoTimeZone() {
        const QDateTime stamp(QDate(2026, 3, 14), QTime(15, 9, 26));
        const QString text =
            SearchFigures::GeneralDate(QLocale(QLocale::English, QLocale::UnitedStates))(stamp);
        // Locale data differ in the blank before PM.
        QVERIFY2(QRegularExpression("^3/14/26 3:09:26[\\s\u202F]PM$").match(text).hasMatch(),
                 qPrintable(text));
    }

    void totalsBeyondTwoGigabytes() {
        m_world->writeFile("program/SearchPattern.txt", "*.img");
        m_world->writeFile("drive/top/disk.img", "");
        QVERIFY(QFile::resize(m_world->path("drive/top/disk.img"), qint64(3) << 30));
        m_search->StartFileSearch();
        QCOMPARE(m_view->counters, QStringList({"Files Found: 1", "Used Space: 3,072.00 MB"}));
    }

    void withoutPatternsNothingIsSearched_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("empty first line") << true << QByteArray("\r\n*.tmp");
        QTest::newRow("no file") << false << QByteArray();
    }
    void withoutPatternsNothingIsSearched() {
        QFETCH(bool, present);
        QFETCH(QByteArray, contents);
        m_world->writeFile("drive/top/y.tmp", "y");
        if (present)
            m_world->writeFile("program/SearchPattern.txt", contents);
        m_search->StartFileSearch();
        QCOMPARE(m_dialogs->texts(), QStringList{"You Have no Patterns in the List"});
        QCOMPARE(m_dialogs->shown().last().icon, DialogIcon::Information);
        QVERIFY(m_view->panels.isEmpty());
        QVERIFY(m_search->results().empty());
    }

    void cleanAutomaticallyShredsEachMatch() {
        prepareTree();
        m_view->autoClean = true;
        m_dialogs->answerQuestion(true);
        m_search->StartFileSearch();

        QVERIFY(!exists("drive/top/y.tmp"));
        QVERIFY(!exists("drive/top/sub/x.TMP"));
        QVERIFY(exists("drive/root.tmp") && exists("drive/top/sub/note.txt"));
        QCOMPARE(QDir(m_world->path("drive/top")).entryList(QDir::Files), QStringList());
        QCOMPARE(m_status->deleted, 2);
        QCOMPARE(m_view->counters, QStringList({"Files Deleted: 2", "Space Saved: 1.00 MB"}));
        QCOMPARE(m_dialogs->texts().size(), 2);
        QCOMPARE(m_dialogs->texts().first(), kCleanQuestion);
        QCOMPARE(beforeShredReport(m_dialogs->texts().last()), "Files deleted Successfully");
        QCOMPARE(m_status->lines.last(), m_dialogs->texts().last().section("\r\n\r\n", 1));
        QCOMPARE(m_dialogs->shown().first().icon, DialogIcon::Question);
        QVERIFY(m_view->rows.isEmpty());
        QCOMPARE(m_view->panels, QStringList({"results", "patterns"}));
        QCOMPARE(m_view->cleanShown, QList<bool>({false, true}));
    }

    void cleanAutomaticallyDeclinedDoesNothing() {
        prepareTree();
        m_view->autoClean = true;
        m_dialogs->answerQuestion(false);
        m_search->StartFileSearch();
        QCOMPARE(m_dialogs->texts(), QStringList{kCleanQuestion});
        QVERIFY(m_view->panels.isEmpty() && m_view->cleanShown.isEmpty());
        QVERIFY(exists("drive/top/y.tmp") && exists("drive/top/sub/x.TMP"));
    }

    // Cancelled at the first file: the top-level folder it lies in is finished, with the
    // folders enclosing that file, and nothing else is entered.
    void cancelFinishesEnteredFoldersOnly() {
        m_world->writeFile("program/SearchPattern.txt", "*.tmp");
        for (const char* file : {"a/in/1.tmp", "a/2.tmp", "b/in/3.tmp", "b/4.tmp", "c/5.tmp"})
            m_world->writeFile(QStringLiteral("drive/") + file, "x");
        m_search->setEventInterval(0);
        QString cancelledAt;
        m_view->onEvents = [&] {
            if (cancelledAt.isEmpty() && !m_view->progress.isEmpty()) {
                cancelledAt = m_view->progress;
                m_search->Cancel();
            }
        };
        m_search->StartFileSearch();

        QVERIFY(!cancelledAt.isEmpty());
        const QString top =
            cancelledAt.mid(QString("Searching: " + m_world->driveFolder() + "/").size(), 1);
        QStringList expected;
        for (const QString file : {"a/in/1.tmp", "a/2.tmp", "b/in/3.tmp", "b/4.tmp", "c/5.tmp"}) {
            if (file.startsWith(top))
                expected.append(QFileInfo(file).fileName());
        }
        QCOMPARE(names(m_search->results()), expected);
        QCOMPARE(m_view->rows.size(), expected.size());
        QCOMPARE(m_dialogs->texts(), QStringList{"Search Completed..."});
        QVERIFY(m_view->sideBarEnabled);
    }

    // The program closed while the second file is shredded: that file is finished, no other
    // file is touched, and nothing more is shown.
    void closingStopsAtTheFileUnderWay_data() {
        QTest::addColumn<bool>("autoClean");
        QTest::newRow("Clean Automatically") << true;
        QTest::newRow("Clean of the results") << false;
    }
    void closingStopsAtTheFileUnderWay() {
        QFETCH(bool, autoClean);
        m_world->writeFile("program/SearchPattern.txt", "*.tmp");
        QStringList files;
        for (int i = 0; i < 6; ++i) {
            files << QStringLiteral("drive/top/%1.tmp").arg(i);
            m_world->writeFile(files.last(), QByteArray::number(i).repeated(1000));
        }
        WorkStop stop;
        StoppingStatus status(stop, 2);
        PatternSearch search(PatternFile::inProgramFolder(m_world->paths()),
                             Drives(m_world->environment()), *m_dialogs, status, *m_view, stop);
        search.setEventInterval(0);
        m_view->autoClean = autoClean;
        m_dialogs->answerQuestion(true);
        search.StartFileSearch();
        if (!autoClean) {
            QCOMPARE(int(search.results().size()), files.size());
            m_dialogs->clear();
            m_dialogs->answerQuestion(true);
            search.Clean();
        }

        QCOMPARE(status.deleted, 2);
        QStringList left;
        for (int i = 0; i < files.size(); ++i) {
            if (exists(files[i])) {
                left << files[i];
                QCOMPARE(m_world->readFile(files[i]), QByteArray::number(i).repeated(1000));
            }
        }
        QCOMPARE(left.size(), files.size() - 2);
        QCOMPARE(QDir(m_world->path("drive/top")).entryList(QDir::Files).size(), left.size());
        QCOMPARE(m_dialogs->texts(), QStringList{kCleanQuestion});
    }

    void cleanShredsExactlyTheTickedFiles_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<QString>("summary");

        QTest::newRow("all") << true << QList<bool>{true, true}
                             << "Total Files deleted:2\r\n----------------------------\r\n"
                                "Total Space Saved:1.00 MB";
        QTest::newRow("the second") << true << QList<bool>{false, true}
                                    << "Total Files deleted:1\r\n----------------------------\r\n"
                                       "Total Space Saved:0.50 MB";
        QTest::newRow("none") << true << QList<bool>{false, false}
                              << "Total Files deleted:0\r\n----------------------------\r\n"
                                 "Total Space Saved:0.00 MB";
        QTest::newRow("answered No") << false << QList<bool>{true, true} << QString();
    }
    void cleanShredsExactlyTheTickedFiles() {
        QFETCH(bool, yes);
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, summary);
        prepareTree();
        m_search->StartFileSearch();
        QCOMPARE(names(m_search->results()), QStringList({"x.TMP", "y.tmp"}));
        m_view->ticks = ticks;
        m_dialogs->clear();
        m_view->panels.clear();
        m_dialogs->answerQuestion(yes);

        m_search->Clean();

        QCOMPARE(m_dialogs->shown().first().text, kCleanQuestion);
        QCOMPARE(exists("drive/top/sub/x.TMP"), !(yes && ticks[0]));
        QCOMPARE(exists("drive/top/y.tmp"), !(yes && ticks[1]));
        QVERIFY(exists("drive/root.tmp") && exists("drive/top/sub/note.txt"));
        QCOMPARE(m_status->deleted, yes ? int(ticks.count(true)) : 0);
        if (!yes) {
            QCOMPARE(m_dialogs->shown().size(), 1);
            QCOMPARE(m_view->rows.size(), 2);
            QVERIFY(m_view->panels.isEmpty());
            return;
        }
        QCOMPARE(beforeShredReport(m_dialogs->texts().last()), summary);
        QCOMPARE(m_dialogs->shown().last().icon, DialogIcon::Information);
        QVERIFY(m_view->rows.isEmpty() && m_search->results().empty());
        QCOMPARE(m_view->panels, QStringList{"patterns"});
        QVERIFY(m_view->cleanEnabled && m_view->cancelEnabled);
    }

    void cleanLeavesAloneWhatWasSwappedSinceTheSearch_data() {
        QTest::addColumn<QString>("swap");
        QTest::newRow("the folder, by a link") << "folder";
        QTest::newRow("the file, by another file") << "file";
    }

    void cleanLeavesAloneWhatWasSwappedSinceTheSearch() {
        QFETCH(QString, swap);
        prepareTree();
        m_world->writeFile("outside/x.TMP", "keep");
        m_search->StartFileSearch();
        if (swap == "folder") {
            QVERIFY(
                QDir().rename(m_world->path("drive/top/sub"), m_world->path("drive/top/moved")));
            QVERIFY(QFile::link(m_world->path("outside"), m_world->path("drive/top/sub")));
        } else {
            QVERIFY(QDir().rename(m_world->path("drive/top/sub/x.TMP"),
                                  m_world->path("drive/top/moved")));
            m_world->writeFile("drive/top/sub/x.TMP", "come later");
        }
        m_dialogs->answerQuestion(true);

        m_search->Clean();

        QCOMPARE(m_world->readFile("outside/x.TMP"), QByteArray("keep"));
        QCOMPARE(m_world->readFile(swap == "folder" ? "drive/top/moved/x.TMP" : "drive/top/moved"),
                 halfMegabyte());
        if (swap == "file")
            QCOMPARE(m_world->readFile("drive/top/sub/x.TMP"), QByteArray("come later"));
        QVERIFY(!exists("drive/top/y.tmp"));
        QCOMPARE(m_status->deleted, 2);
        const QString told = "This file was not destroyed; its content is still on disk:\r\n" +
                             m_world->path("drive/top/sub/x.TMP") + " (" +
                             KeptFiles::reasonText(KeptReason::NotAsListed) + ")";
        QCOMPARE(beforeShredReport(m_dialogs->texts().last()),
                 "Total Files deleted:2\r\n----------------------------\r\nTotal Space "
                 "Saved:1.00 MB");
        QVERIFY(m_dialogs->texts().last().endsWith("\r\nNot overwritten: 1\r\n" + told));
        QVERIFY(m_status->lines.last().startsWith("Overwritten in place: "));
        QVERIFY(m_status->lines.last().endsWith("\r\nNot overwritten: 1\r\n" + told));
    }

    // With "Clean Automatically" the closing message names what kept its content too.
    void cleanAutomaticallyTellsWhatKeptItsContent() {
        prepareTree();
        QCOMPARE(link(QFile::encodeName(m_world->path("drive/top/y.tmp")).constData(),
                      QFile::encodeName(m_world->path("other name")).constData()),
                 0);
        m_view->autoClean = true;
        m_dialogs->answerQuestion(true);
        m_search->StartFileSearch();

        QVERIFY(!exists("drive/top/y.tmp") && !exists("drive/top/sub/x.TMP"));
        QCOMPARE(m_world->readFile("other name"), halfMegabyte());
        const QString told = "This file was not destroyed; its content is still on disk:\r\n" +
                             m_world->path("drive/top/y.tmp") + " (" +
                             KeptFiles::reasonText(KeptReason::HardLinked) + ")";
        QCOMPARE(beforeShredReport(m_dialogs->texts().last()), "Files deleted Successfully");
        QVERIFY(m_dialogs->texts().last().endsWith("\r\nNot overwritten: 1\r\n" + told));
        QVERIFY(m_status->lines.last().endsWith("\r\nNot overwritten: 1\r\n" + told));
    }
};

QTEST_GUILESS_MAIN(tst_PatternSearch)
#include "tst_patternsearch.moc"
