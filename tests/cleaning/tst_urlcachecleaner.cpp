#include <QTest>
#include <functional>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "browser/LeftAloneStores.h"
#include "browser/UrlCache.h"
#include "cleaning/CheckListView.h"
#include "cleaning/CleanRun.h"
#include "cleaning/CleanRunWindow.h"
#include "cleaning/UrlCacheCleaner.h"
#include "cleaning/UrlCacheListing.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"

using Line = CheckListView::Line;

namespace {

class FakeCheckList : public CheckListView {
  public:
    QList<Line> lines() const override { return rows; }
    void setLines(const QStringList& texts) override {
        rows.clear();
        for (const QString& text : texts)
            rows.append({text, false});
    }
    bool isEmpty() const override { return rows.isEmpty(); }
    QStringList texts() const {
        QStringList result;
        for (const Line& row : rows)
            result << row.text;
        return result;
    }
    void tick(const QString& text) {
        for (Line& row : rows) {
            if (row.text == text)
                row.ticked = true;
        }
    }
    QList<Line> rows;
};

// The run's window: the refill of the keep-cookies list it asks for.
class CookieWindow : public CleanRunWindow {
  public:
    void setWindowEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void showCleanStatusPanel() override {}
    void refillKeepCookies() override { refill(); }
    void saveSettings() override {}
    std::function<void()> refill;
};

constexpr quint32 kNormal = kNormalCacheEntry;
constexpr quint32 kCookie = kNormalCacheEntry | kCookieCacheEntry;

QStringList prefixed(const QString& prefix, const QStringList& addresses) {
    QStringList result;
    for (const QString& address : addresses)
        result << prefix + address;
    return result;
}

}  // namespace

// A clean run as the window makes one, over scripted services, with only the boxes given ticked.
struct RunWorld {
    CookieWindow window;
    Options options;
    ScriptedDialogs dialogs;
    FakeRestart restart;
    FakeClock clock;
    WorkStop stop;
    FakeCheckList scratch;
    CleanRun run;

    RunWorld(StatusReport& status, const QList<Options::Box>& ticked)
        : run(window, options, status, dialogs, restart, clock, stop) {
        tickOnly(options, ticked);
        window.refill = [] {};
    }
};

class TestUrlCacheCleaner : public QObject {
    Q_OBJECT

  private:
    FakeUrlCache m_cache;
    RecordingStatus m_status;
    FakeCheckList m_list;
    int m_pumps = 0;
    std::function<void()> m_onPump;

    UrlCacheCleaner cleaner() {
        // An interval of 0 pumps at every point, so the points themselves can be counted.
        return UrlCacheCleaner(m_cache, m_status,
                               EventPump(
                                   [this] {
                                       ++m_pumps;
                                       if (m_onPump)
                                           m_onPump();
                                   },
                                   0));
    }

  private Q_SLOTS:
    void init() {
        m_cache = FakeUrlCache();
        m_status = RecordingStatus();
        m_list = FakeCheckList();
        m_pumps = 0;
        m_onPump = nullptr;
    }

    void emptyCacheEmptiesTheListSilently() {
        m_list.setLines({"https://old.example/"});
        cleaner().GetCacheURLList(m_list, QString());
        QVERIFY(m_list.isEmpty());
        QVERIFY(m_status.lines.isEmpty());
        QCOMPARE(m_pumps, 0);
    }

    void listing_data() {
        QTest::addColumn<QList<UrlCacheEntry>>("entries");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("pumps");

        const QList<UrlCacheEntry> mixed = {
            {"https://a.example/", kNormal},    {"Cookie:me@a.example/", kCookie},
            {"https://sticky.example/", 0},  // not a normal entry: never listed
            {"COOKIE:me@b.example/x", kCookie}, {"https://b.example/Cookie:me", kNormal},
            {"cookie:me@c.example/", kNormal},  {"Cook", kNormal},
        };
        QTest::newRow("empty prefix takes every normal entry")
            << mixed << QString()
            << QStringList{"https://a.example/",    "Cookie:me@a.example/",
                           "COOKIE:me@b.example/x", "https://b.example/Cookie:me",
                           "cookie:me@c.example/",  "Cook"}
            << 6;
        QTest::newRow("cookie prefix in any case, at the start only")
            << mixed << "Cookie"
            << QStringList{"Cookie:me@a.example/", "COOKIE:me@b.example/x", "cookie:me@c.example/"}
            << 6;
        QTest::newRow("an address in two stores is listed once")
            << QList<UrlCacheEntry>{{"Cookie:me@a.example/", kCookie},
                                    {"https://a.example/", kNormal},
                                    {"Cookie:me@a.example/", kCookie}}
            << "cookie" << QStringList{"Cookie:me@a.example/"} << 3;
    }
    void listing() {
        QFETCH(QList<UrlCacheEntry>, entries);
        QFETCH(QString, prefix);
        QFETCH(QStringList, listed);
        QFETCH(int, pumps);
        m_cache.stored = entries;
        m_list.setLines({"https://stale.example/"});
        m_list.tick("https://stale.example/");

        cleaner().GetCacheURLList(m_list, prefix);

        QCOMPARE(m_list.texts(), listed);
        for (const Line& line : m_list.rows)
            QVERIFY(!line.ticked);
        QCOMPARE(m_status.lines, prefixed("Getting :", listed));
        QCOMPARE(m_pumps, pumps);
        QVERIFY(m_cache.deleted.isEmpty());
    }

    void listingStartedDuringAListingWins() {
        m_cache.stored = {{"Cookie:me@old.example/", kCookie}, {"Cookie:me@b.example/", kCookie}};
        UrlCacheCleaner urlCache = cleaner();
        bool nested = false;
        m_onPump = [&] {
            if (nested)
                return;
            nested = true;
            // e.g. a clean run started from the tray menu while the first listing pumps
            m_cache.stored = {{"Cookie:me@new.example/", kCookie}};
            urlCache.GetCacheURLList(m_list, "Cookie");
        };
        urlCache.GetCacheURLList(m_list, "Cookie");
        QCOMPARE(m_list.texts(), QStringList{"Cookie:me@new.example/"});
    }

    void deleteCacheHistorySparesEveryAddressWithCookie() {
        m_cache.stored = {{"https://a.example/", kNormal},
                          {"Cookie:me@a.example/", kCookie},
                          {"https://t.example/setcookie", kNormal},
                          {"https://b.example/COOKIE.js", kNormal},
                          {"https://c.example/", kNormal}};
        m_list.setLines(m_cache.addresses());
        cleaner().DeleteCacheHistory(m_list);

        const QStringList gone = {"https://a.example/", "https://c.example/"};
        QCOMPARE(m_cache.deleted, gone);
        QCOMPARE(m_status.lines, prefixed("Deleting : ", gone));
        QCOMPARE(m_status.deleted, 2);
        QCOMPARE(m_cache.batchedDeletions, 2);
        QCOMPARE(m_cache.openBatches, 0);
        QCOMPARE(m_pumps, 2);
        QCOMPARE(m_list.texts().size(), 5);
    }

    void deleteCookies_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("gone");
        const QStringList all = {"Cookie:me@a.example/", "Cookie:me@b.example/",
                                 "Cookie:me@c.example/"};
        QTest::newRow("none ticked") << QStringList() << all;
        QTest::newRow("middle ticked")
            << QStringList{"Cookie:me@b.example/"}
            << QStringList{"Cookie:me@a.example/", "Cookie:me@c.example/"};
        QTest::newRow("all ticked") << all << QStringList();
    }
    void deleteCookies() {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, gone);
        m_list.setLines({"Cookie:me@a.example/", "Cookie:me@b.example/", "Cookie:me@c.example/"});
        for (const QString& text : ticked)
            m_list.tick(text);
        const QList<Line> before = m_list.rows;

        cleaner().DeleteCookies(m_list);

        QCOMPARE(m_cache.deleted, gone);
        QCOMPARE(m_status.lines, prefixed("Deleting Cookie:", gone)
                                     << "Finished deleting cookies!!!");
        QCOMPARE(m_status.deleted, gone.size());
        // The deletions are written together, before the last line says they are done.
        QCOMPARE(m_cache.batchedDeletions, gone.size());
        QCOMPARE(m_cache.openBatches, 0);
        QCOMPARE(m_list.rows, before);
    }

    void failedDeletionStillShowsAndCounts() {
        // Gone from the stores since it was listed.
        m_list.setLines({"Cookie:me@gone.example/"});
        cleaner().DeleteCookies(m_list);
        QCOMPARE(m_status.lines, QStringList({"Deleting Cookie:Cookie:me@gone.example/",
                                              "Finished deleting cookies!!!"}));
        QCOMPARE(m_status.deleted, 1);
    }

    void textFromPointer() {
        QCOMPARE(UrlCacheCleaner::GetStrFromPtrA("https://\xc3\xa9.example/"),
                 QString::fromUtf8("https://\xc3\xa9.example/"));
        QCOMPARE(UrlCacheCleaner::GetStrFromPtrA(""), QString());
        QVERIFY(UrlCacheCleaner::GetStrFromPtrA(nullptr).isNull());
    }

    void cleanRunsSpareCookiesUntilTheListWasFilled() {
        m_cache.stored = {{"https://a.example/", kNormal},
                          {"Cookie:me@keep.example/", kCookie},
                          {"Cookie:me@drop.example/", kCookie}};
        UrlCacheCleaner urlCache = cleaner();
        RunWorld world(m_status, {Options::Box::IeCache, Options::Box::IeCookies});
        world.window.refill = [&] {
            urlCache.GetCacheURLList(m_list, UrlCacheCleaner::kCookiePrefix);
        };
        CleanRun& run = world.run;
        ScriptedDialogs& dialogs = world.dialogs;
        urlCache.plugInto(run, world.scratch, m_list);

        // The keep-cookies list was never filled: the first run deletes no cookie.
        dialogs.answerQuestion(true);
        run.CleanNow();
        QCOMPARE(m_cache.deleted, QStringList{"https://a.example/"});
        QCOMPARE(m_list.texts(),
                 QStringList({"Cookie:me@keep.example/", "Cookie:me@drop.example/"}));
        QVERIFY(m_status.lines.contains("Finished deleting cookies!!!"));

        m_list.tick("Cookie:me@keep.example/");
        m_cache.deleted.clear();
        m_status.lines.clear();
        dialogs.answerQuestion(true);
        run.CleanNow();
        QCOMPARE(m_cache.deleted, QStringList{"Cookie:me@drop.example/"});
        QCOMPARE(m_status.lines.filter("Deleting"),
                 QStringList{"Deleting Cookie:Cookie:me@drop.example/"});
        // Rebuilt from what is left, and unticked again.
        QCOMPARE(m_list.rows, QList<Line>({{"Cookie:me@keep.example/", false}}));
        QCOMPARE(m_status.deleted, 2);
    }

    // A browser's record the stores were found without is named by both categories: once in
    // the run's outcome, and in each listing.
    void aRecordLeftAloneIsNamed() {
        m_cache.stored = {{"https://a.example/", kNormal}, {"Cookie:me@a.example/", kCookie}};
        m_cache.records = {{"/home/me/.config/chromium", "Local State", "it is a folder"}};
        UrlCacheListing listing(m_cache, UrlCacheListing::KeepRule());
        const PreviewItem item{"/home/me/.config/chromium: the profile list \"Local State\"", -1,
                               PreviewItem::State::LeftAlone, "it is a folder"};
        QCOMPARE(listing.listing(CleanCategories::Step::Cache).items.last(), item);
        QCOMPARE(listing.listing(CleanCategories::Step::Cookies).items.last(), item);

        UrlCacheCleaner urlCache = cleaner();
        RunWorld world(m_status, {Options::Box::IeCache, Options::Box::IeCookies});
        LeftAloneStores leftAlone;
        world.run.reportLeftAloneStores(leftAlone);
        urlCache.plugInto(world.run, world.scratch, m_list);
        world.run.RunCleaners();
        QCOMPARE(m_cache.deleted, QStringList{"https://a.example/"});
        QCOMPARE(leftAlone.report(),
                 QString("Left as they were in the browsers:\r\nThe profile list \"Local State\" "
                         "of /home/me/.config/chromium: it is a folder"));
    }

    void cacheCategoryAloneLeavesCookies() {
        m_cache.stored = {{"https://a.example/", kNormal}, {"Cookie:me@a.example/", kCookie}};
        UrlCacheCleaner urlCache = cleaner();
        m_list.setLines({"Cookie:me@a.example/"});
        RunWorld world(m_status, {Options::Box::IeCache});
        urlCache.plugInto(world.run, world.scratch, m_list);
        world.run.RunCleaners();
        QCOMPARE(m_cache.addresses(), QStringList{"Cookie:me@a.example/"});
        QCOMPARE(world.scratch.texts(),
                 QStringList({"https://a.example/", "Cookie:me@a.example/"}));
        QCOMPARE(m_status.lines,
                 QStringList({"Getting :https://a.example/", "Getting :Cookie:me@a.example/",
                              "Deleting : https://a.example/"}));
    }

    // A store the listing could not touch (a damaged cookie database, a link in the cache) is
    // named with its reason when the run ends, not passed over in silence.
    void storesLeftAloneAreNamedAtTheEnd() {
        m_cache.stored = {{"https://a.example/", kNormal}};
        m_cache.leftAlone = {{"/p", "/p/Cookies", true, StoreOutcome::Damaged},
                             {"/p", "/c/0000000000000001_0", false, StoreOutcome::Link}};
        UrlCacheCleaner urlCache = cleaner();
        RunWorld world(m_status, {Options::Box::IeCache, Options::Box::IeCookies});
        LeftAloneStores leftAlone;
        world.run.reportLeftAloneStores(leftAlone);
        urlCache.plugInto(world.run, world.scratch, m_list);
        world.dialogs.answerQuestion(true);
        world.run.CleanNow();
        QCOMPARE(leftAlone.entries().size(), 2);
        const QString closing = m_status.lines.last();
        QVERIFY2(closing.contains("Left as they were in the browsers:\r\n"), qPrintable(closing));
        QVERIFY(closing.contains("The cache file 0000000000000001_0 of /p: " +
                                 leftAloneReason(StoreOutcome::Link)));
        QVERIFY(closing.contains("The cookies of /p: " + leftAloneReason(StoreOutcome::Damaged)));
    }
};

QTEST_GUILESS_MAIN(TestUrlCacheCleaner)
#include "tst_urlcachecleaner.moc"
