// Listing the URL cache into a list of the window: the cost of the work itself, and of letting
// the window's events through on the pump's clock or at every entry.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "browser/UrlCache.h"
#include "cleaning/CheckListView.h"
#include "cleaning/UrlCacheCleaner.h"
#include "platform/StatusReport.h"

namespace {

constexpr int kEntries = 100000;

class MemoryCache : public UrlCache {
  public:
    MemoryCache() {
        for (int i = 0; i < kEntries; ++i) {
            const bool cookie = i % 4 == 0;
            m_entries.append({cookie ? QStringLiteral("Cookie:me@host%1.example/").arg(i)
                                     : QStringLiteral("https://host%1.example/page").arg(i),
                              cookie ? kNormalCacheEntry | kCookieCacheEntry : kNormalCacheEntry});
        }
    }
    QList<UrlCacheEntry> entries() override { return m_entries; }
    bool deleteEntry(const QString&) override { return true; }

  private:
    QList<UrlCacheEntry> m_entries;
};

class MemoryList : public CheckListView {
  public:
    QList<Line> lines() const override { return {}; }
    void setLines(const QStringList& texts) override { count = texts.size(); }
    bool isEmpty() const override { return count == 0; }
    qsizetype count = 0;
};

// Keeps the latest line, as the clean-status box does.
class LatestLine : public StatusReport {
  public:
    void showCleanStatus(const QString& text) override { line = text; }
    void countDeletedFile() override {}
    QString line;
};

void listWith(benchmark::State& state, int pumpIntervalMs, const QString& prefix) {
    MemoryCache cache;
    LatestLine status;
    MemoryList list;
    UrlCacheCleaner cleaner(cache, status,
                            EventPump([] { QCoreApplication::processEvents(); }, pumpIntervalMs));
    for (auto _ : state) {
        cleaner.GetCacheURLList(list, prefix);
        benchmark::DoNotOptimize(list.count);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_ListEverything(benchmark::State& state) {
    listWith(state, EventPump::kDefaultIntervalMs, QString());
}
void BM_ListCookies(benchmark::State& state) {
    listWith(state, EventPump::kDefaultIntervalMs, UrlCacheCleaner::kCookiePrefix);
}
void BM_ListEverythingPumpingEveryEntry(benchmark::State& state) {
    listWith(state, 0, QString());
}

}  // namespace

BENCHMARK(BM_ListEverything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCookies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListEverythingPumpingEveryEntry)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
