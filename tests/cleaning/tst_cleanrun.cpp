#include <QTest>
#include <memory>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "cleaning/CleanRun.h"
#include "cleaning/CleanRunWindow.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "settings/Options.h"

using Box = Options::Box;

namespace {

// Records what the run did to the window, in order.
class RecordingWindow : public CleanRunWindow {
  public:
    void setWindowEnabled(bool enabled) override {
        events << (enabled ? "enabled" : "disabled");
        this->enabled = enabled;
    }
    void setBusyPointer(bool busy) override { events << (busy ? "busy" : "normal"); }
    void showCleanStatusPanel() override { events << "clean status panel"; }
    void refillKeepCookies() override { events << "refill cookies"; }
    void saveSettings() override { events << "save"; }

    QStringList events;
    bool enabled = true;
};

}  // namespace

class TestCleanRun : public QObject {
    Q_OBJECT
  private:
    RecordingWindow window;
    std::unique_ptr<Options> options;
    RecordingStatus status;
    ScriptedDialogs dialogs;
    FakeRestart restart;
    FakeClock clock;

  private Q_SLOTS:
    void init() {
        window = RecordingWindow();
        // The stamp is set in the settings; the window shows it from there.
        options = std::make_unique<Options>();
        QObject::connect(options.get(), &Options::lastScanChanged,
                         [this](const QString& stamp) { window.events << "stamp " + stamp; });
        status = RecordingStatus();
        dialogs = ScriptedDialogs();
        restart = FakeRestart();
    }

    void noChangesNothing() {
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        bool cleaned = false;
        run.setCleaner(CleanCategories::Step::PatternSweep, [&] { cleaned = true; });
        dialogs.answerQuestion(false);
        run.CleanNow();
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].icon, DialogIcon::Question);
        QCOMPARE(dialogs.shown()[0].title, QString("Dorvane"));
        QVERIFY(dialogs.shown()[0].text.startsWith(
            "You are about to clean all your privacy related files.\r\nPlease ensure"));
        QVERIFY(window.events.isEmpty());
        QVERIFY(!cleaned);
        QCOMPARE(restart.restarts, 0);
    }

    void yesWithNothingTickedRunsTheWholeSequence() {
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        run.setCleaner(CleanCategories::Step::PatternSweep, [&] { window.events << "sweep"; });
        run.setCleaner(CleanCategories::Step::Clipboard, [&] { window.events << "clipboard"; });
        dialogs.answerQuestion(true);
        dialogs.answerQuestion(false);
        run.CleanNow();

        const QString stamp = CleanRun::stamp(clock.time);
        QCOMPARE(window.events,
                 QStringList({"disabled", "busy", "busy", "clean status panel", "sweep", "normal",
                              "refill cookies", "stamp " + stamp, "save", "enabled", "normal"}));
        QCOMPARE(status.lines,
                 QStringList{"Finished cleaning the system\r\nPlease restart your pc"});
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(dialogs.shown()[1].text,
                 QString("Finished cleaning files. The system needs to be rebooted to complete "
                         "the cleaning process. Press Yes to reboot now!"));
        QCOMPARE(restart.restarts, 0);
    }

    void restartOnYes() {
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        dialogs.answerQuestion(true);
        dialogs.answerQuestion(true);
        run.CleanNow();
        QCOMPARE(restart.restarts, 1);
    }

    void tickedCategoriesRunInTableOrder() {
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        QStringList ran;
        for (const CleanCategories::Category& category : CleanCategories::inRunOrder())
            run.setCleaner(category.step,
                           [&ran, step = int(category.step)] { ran << QString::number(step); });
        tickOnly(*options,
                 {Box::KazaaSearches, Box::IeAutoComplete, Box::Clipboard, Box::IeCookies});
        run.RunCleaners();
        QCOMPARE(ran, QStringList({"1", "3", "6", "16", "17"}));
    }

    // The folders the cleaners could not read are added up over the run and counted afresh on
    // the next one; a run that read everything keeps its closing status as it is.
    void closingStatusCountsUnreadableFoldersOfTheRun_data() {
        QTest::addColumn<int>("inTrash");
        QTest::addColumn<int>("inSweep");
        QTest::addColumn<QString>("added");
        QTest::newRow("none") << 0 << 0 << QString();
        QTest::newRow("one") << 0 << 1 << "\r\n1 folder could not be read.";
        QTest::newRow("added up") << 1 << 2 << "\r\n3 folders could not be read.";
    }
    void closingStatusCountsUnreadableFoldersOfTheRun() {
        QFETCH(int, inTrash);
        QFETCH(int, inSweep);
        QFETCH(QString, added);
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        tickOnly(*options, {Box::RecycleBin});
        run.setCleaner(CleanCategories::Step::RecycleBin,
                       [&] { run.noteUnreadableFolders(inTrash); });
        run.setCleaner(CleanCategories::Step::PatternSweep,
                       [&] { run.noteUnreadableFolders(inSweep); });
        for (int round = 0; round < 2; ++round) {
            dialogs.answerQuestion(true);
            dialogs.answerQuestion(false);
            run.CleanNow();
            QCOMPARE(status.lines.last(),
                     "Finished cleaning the system\r\nPlease restart your pc" + added);
        }
    }

    // Closed during a run: no later category, no stamp, no save of the run's own (the closing
    // saves once the run has returned), no offer to restart; the window is given back.
    void closingEndsTheRunAfterTheStepUnderWay() {
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        QStringList ran;
        run.setCleaner(CleanCategories::Step::Clipboard, [&] {
            ran << "clipboard";
            stop.request();
        });
        run.setCleaner(CleanCategories::Step::PatternSweep, [&] { ran << "sweep"; });
        tickOnly(*options, {Box::Clipboard});
        dialogs.answerQuestion(true);
        dialogs.answerQuestion(true);
        run.CleanNow();

        QCOMPARE(ran, QStringList{"clipboard"});
        QCOMPARE(window.events, QStringList({"disabled", "busy", "busy", "clean status panel",
                                             "normal", "enabled", "normal"}));
        QVERIFY(status.lines.isEmpty());
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(restart.restarts, 0);
        QVERIFY(!run.isRunning());
    }

    void noSecondRunInsideARun() {
        WorkStop stop;
        CleanRun run(window, *options, status, dialogs, restart, clock, stop);
        int sweeps = 0;
        run.setCleaner(CleanCategories::Step::PatternSweep, [&] {
            ++sweeps;
            run.CleanNow();  // e.g. from the tray menu while events are let through
        });
        dialogs.answerQuestion(true);
        run.CleanNow();
        QCOMPARE(sweeps, 1);
        QCOMPARE(dialogs.shown().size(), 2);
    }

    void stampIsLocalDateThenTimeWithoutZone_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("en_US") << "en_US"
                               << "3/14/26 3:09:26 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "14.03.26 15:09:26";
    }
    void stampIsLocalDateThenTimeWithoutZone() {
        QFETCH(QString, locale);
        QFETCH(QString, stamp);
        QCOMPARE(CleanRun::stamp(clock.time, QLocale(locale)), stamp);
    }
};

QTEST_GUILESS_MAIN(TestCleanRun)
#include "tst_cleanrun.moc"
