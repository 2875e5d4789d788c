// The search walk and the matcher under Google Benchmark. The tree is built once per run in a
// temporary folder (or taken from DORVANE_BENCH_TREE, made by "dorvane-bench-tool maketree").
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "BenchTree.h"
#include "WalkCounter.h"
#include "patterns/PatternList.h"

namespace {

QString treeRoot() {
    static QTemporaryDir temporary;
    static QString root = [] {
        const QByteArray given = qgetenv("DORVANE_BENCH_TREE");
        if (!given.isEmpty())
            return QString::fromLocal8Bit(given);
        const QString path = temporary.filePath("tree");
        return BenchTree::create(path) ? path : QString();
    }();
    return root;
}

// workers: the threads reading ahead (0: the default, 1: none, all on the calling thread).
void walkWith(benchmark::State& state, const QStringList& patternTexts, unsigned workers = 0) {
    const QString root = treeRoot();
    const PatternList patterns(patternTexts);
    for (auto _ : state) {
        WalkCounter counter;
        DriveWalker walker({root}, patterns, counter);
        walker.setWorkers(workers);
        walker.walk();
        if (counter.matches != BenchTree::expectedMatches())
            state.SkipWithError("wrong number of matches");
    }
    state.SetItemsProcessed(state.iterations() * BenchTree::kFolders * BenchTree::kFilesPerFolder);
}

void BM_WalkOnePattern(benchmark::State& state) {
    walkWith(state, BenchTree::onePattern());
}
void BM_WalkTwentyPatterns(benchmark::State& state) {
    walkWith(state, BenchTree::twentyPatterns());
}
// state.range(0): the threads reading ahead; 1 for none (all on the calling thread).
void BM_WalkOnePatternThreads(benchmark::State& state) {
    walkWith(state, BenchTree::onePattern(), unsigned(state.range(0)));
}

void matchNames(benchmark::State& state, const QStringList& patternTexts) {
    const PatternList patterns(patternTexts);
    const std::string names[] = {"report123.txt", "IMG_20230101_123456.jpg",
                                 "Budget.TMP",    "notes-für-später.odt",
                                 "main.c",        "a"};
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(patterns.firstMatchNative(name));
    }
    state.SetItemsProcessed(state.iterations() * 6);
}

void BM_MatchOnePattern(benchmark::State& state) {
    matchNames(state, BenchTree::onePattern());
}
void BM_MatchTwentyPatterns(benchmark::State& state) {
    matchNames(state, BenchTree::twentyPatterns());
}

}  // namespace

BENCHMARK(BM_WalkOnePattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkTwentyPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOnePatternThreads)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchOnePattern);
BENCHMARK(BM_MatchTwentyPatterns);
BENCHMARK_MAIN();
