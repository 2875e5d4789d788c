// The list part of the pop-up decision: whether an opener's address is on a white or black list
// of N rows, with the rows compiled at each pop-up (as the decision once did) and compiled once
// per change of the list (as it does now). The address matches no row, so every row is tried.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "popup/UrlPatterns.h"

namespace {

QStringList rows(int count) {
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << (i % 3 == 0 ? QStringLiteral("https://*.site%1.example/").arg(i)
                              : QStringLiteral("http://ads%1.example/banners/").arg(i));
    return result;
}

const QString kOpener = QStringLiteral("https://www.news.example/world/today.html?id=42");

void compiledAtEachPopup(benchmark::State& state) {
    const QStringList list = rows(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UrlPatterns::IsPresentInList(kOpener, list));
}

void compiledOncePerChange(benchmark::State& state) {
    const UrlPatterns::CompiledList list(rows(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.matches(kOpener));
}

}  // namespace

BENCHMARK(compiledAtEachPopup)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(compiledOncePerChange)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
