// The file search as the user starts it, with the main window's controls attached (offscreen),
// next to the bare walk over the same tree: what the window costs the walk, and how long the
// window goes without processing its events. The tree is built once per run in a temporary
// folder (or taken from DORVANE_BENCH_TREE, made by "dorvane-bench-tool maketree").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "BenchTree.h"
#include "binding/SearchPanel.h"
#include "fs/WorkStop.h"
#include "patterns/PatternList.h"
#include "platform/Dialogs.h"
#include "platform/PlatformPaths.h"
#include "platform/StatusReport.h"
#include "window/MainWindowUi.h"

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir folder;
    return folder;
}

QString treeRoot() {
    static QString root = [] {
        const QByteArray given = qgetenv("DORVANE_BENCH_TREE");
        if (!given.isEmpty())
            return QString::fromLocal8Bit(given);
        const QString path = scratch().filePath("tree");
        return BenchTree::create(path) ? path : QString();
    }();
    return root;
}

class CountingListener : public DriveWalkListener {
  public:
    void fileMatched(const MatchedFile&) override { ++matches; }
    int matches = 0;
};

// Every message is acknowledged at once; every question is answered No.
class SilentDialogs : public Dialogs {
  public:
    bool question(const QString&, const QString&, DialogIcon) override { return false; }
    void information(const QString&, const QString&, DialogIcon) override {}
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&) override { return {}; }
};

class SilentReport : public StatusReport {
  public:
    void showCleanStatus(const QString&) override {}
    void countDeletedFile() override {}
};

// Notes the longest time between two turns of the event loop: a zero timer fires at every one.
class EventGapMeter {
  public:
    EventGapMeter() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
            ++m_turns;
        });
    }
    void start() {
        m_longest = 0;
        m_turns = 0;
        m_clock.start();
        m_timer.start(0);
    }
    // The time since the last turn counts too: the work may end with its longest stretch.
    void stop() {
        m_timer.stop();
        m_longest = std::max(m_longest, m_clock.elapsed());
    }
    qint64 longestMs() const { return m_longest; }
    int turns() const { return m_turns; }

  private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    int m_turns = 0;
};

void BM_BareWalk(benchmark::State& state) {
    const QString root = treeRoot();
    const PatternList patterns(BenchTree::onePattern());
    for (auto _ : state) {
        CountingListener counter;
        DriveWalker({root}, patterns, counter).walk();
        if (counter.matches != BenchTree::expectedMatches())
            state.SkipWithError("wrong number of matches");
    }
    state.SetItemsProcessed(state.iterations() * BenchTree::kFolders * BenchTree::kFilesPerFolder);
}

// Start File Search on the search panel; state.range(0) is the interval in milliseconds at
// which the walk lets the window process its events (0: at every file).
void BM_SearchWithWindow(benchmark::State& state) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DORVANE_HOME", scratch().filePath("program"));
    environment.insert("DORVANE_DRIVES", treeRoot());
    const PlatformPaths paths(environment);
    paths.ensureProgramFolder();
    QFile patterns(paths.programFile("SearchPattern.txt"));
    if (!patterns.open(QIODevice::WriteOnly) || patterns.write("*.tmp") != 5)
        state.SkipWithError("cannot write the pattern file");
    patterns.close();

    QWidget window;
    MainWindowUi::setup(&window);
    SilentDialogs dialogs;
    SilentReport report;
    WorkStop stop;
    SearchPanel panel(
        window, paths, dialogs, report, [](WindowPanel) {}, stop);
    panel.search().setEventInterval(int(state.range(0)));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("window not shown");
    auto* results = window.findChild<QTreeWidget*>("LV1");
    EventGapMeter meter;
    qint64 longest = 0;
    int turns = 0;

    for (auto _ : state) {
        meter.start();
        panel.search().StartFileSearch();
        meter.stop();
        longest = std::max(longest, meter.longestMs());
        turns += meter.turns();
        if (results->topLevelItemCount() != BenchTree::expectedMatches())
            state.SkipWithError("wrong number of results");
    }
    state.SetItemsProcessed(state.iterations() * BenchTree::kFolders * BenchTree::kFilesPerFolder);
    state.counters["longest_gap_ms"] = double(longest);
    state.counters["event_turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
}

// The machine may be shared: the fastest of the repetitions is the steadiest figure.
double fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

BENCHMARK(BM_BareWalk)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWithWindow)
    ->Arg(EventPump::kDefaultIntervalMs)
    ->ArgName("interval_ms")
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);
// Events at every file, for comparison: far slower, so run once.
BENCHMARK(BM_SearchWithWindow)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
