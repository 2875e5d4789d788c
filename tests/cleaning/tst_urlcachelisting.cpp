#include <QTest>

#include "Fakes.h"
#include "cleaning/PlainCheckList.h"
#include "cleaning/UrlCacheCleaner.h"
#include "cleaning/UrlCacheListing.h"

namespace {

using Line = CheckListView::Line;

constexpr quint32 kCookie = kNormalCacheEntry | kCookieCacheEntry;

}  // namespace

// The cookies listing under the window's rule, checked against what the window's cookie clean
// then deletes.
class TestUrlCacheListing : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void windowRuleListsWhatTheCookieCleanDeletes_data() {
        QTest::addColumn<QList<Line>>("keepList");
        QTest::addColumn<QStringList>("expected");  // "address=reason", empty reason: goes

        QTest::newRow("unticked lines go, ticked stay")
            << QList<Line>{{"Cookie:me@a.test/", false}, {"Cookie:me@k.test/", true}}
            << QStringList{"Cookie:me@a.test/=", "Cookie:me@k.test/=kept",
                           "Cookie:me@new.test/=not on the Keep Cookies list"};
        // Before the browser panel was first shown the list is empty: the clean deletes no
        // cookie.
        QTest::newRow("empty list")
            << QList<Line>{}
            << QStringList{"Cookie:me@a.test/=not on the Keep Cookies list",
                           "Cookie:me@k.test/=not on the Keep Cookies list",
                           "Cookie:me@new.test/=not on the Keep Cookies list"};
        // Lines are addresses, compared as they are: a host alone keeps nothing.
        QTest::newRow("lines match whole addresses")
            << QList<Line>{{"Cookie:me@a.test/", false},
                           {"Cookie:me@k.test/", false},
                           {"Cookie:me@new.test/", false},
                           {"k.test", true}}
            << QStringList{"Cookie:me@a.test/=", "Cookie:me@k.test/=", "Cookie:me@new.test/="};
    }
    void windowRuleListsWhatTheCookieCleanDeletes() {
        QFETCH(QList<Line>, keepList);
        QFETCH(QStringList, expected);
        FakeUrlCache cache;
        cache.stored = {{"https://a.test/", kNormalCacheEntry},
                        {"Cookie:me@a.test/", kCookie},
                        {"Cookie:me@k.test/", kCookie},
                        {"Cookie:me@new.test/", kCookie}};
        PlainCheckList keep;
        keep.setLines(keepList);

        UrlCacheListing listing(cache, keep);
        QStringList listed;
        QSet<QString> willGo;
        for (const PreviewItem& item : listing.listing(CleanCategories::Step::Cookies).items) {
            listed << item.what + '=' + item.reason;
            QCOMPARE(item.state == PreviewItem::State::WillGo, item.reason.isEmpty());
            if (item.state == PreviewItem::State::WillGo)
                willGo << item.what;
        }
        QCOMPARE(listed, expected);

        RecordingStatus status;
        UrlCacheCleaner cleaner(cache, status, EventPump([] {}));
        const QStringList before = cache.addresses();
        cleaner.DeleteCookies(keep);
        QSet<QString> gone;
        for (const QString& address : before) {
            if (!cache.addresses().contains(address))
                gone << address;
        }
        QCOMPARE(gone, willGo);
    }
};

QTEST_GUILESS_MAIN(TestUrlCacheListing)
#include "tst_urlcachelisting.moc"
