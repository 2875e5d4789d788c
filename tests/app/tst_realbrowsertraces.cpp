#include <QListWidget>
#include <QTest>

#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
#include "WindowFixture.h"

namespace {

// Two sites for the browser: the same server under two host names, so each gets its own cookie.
const QStringList kHosts{"127.0.0.1", "localhost"};

}  // namespace

// The browser categories of the clean run against real browsers: what they stored is found,
// the cookies the user keeps stay, the others and the cached files are gone the next time the
// browser runs.
class TestRealBrowserTraces : public QObject {
    Q_OBJECT

    LoopbackSite site;

    void serveSite() {
        site.serve("/", "text/html",
                   "<html><head><script src='/app.js'></script></head><body>hi</body></html>",
                   {"Set-Cookie: visit=1; Max-Age=86400; Path=/", "Cache-Control: no-store"});
        site.serve("/app.js", "text/javascript", "document.title = 'loaded';",
                   {"Cache-Control: public, max-age=86400"});
    }

    static int rowEndingWith(QListWidget* list, const QString& end) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().endsWith(end))
                return row;
        return -1;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(site.isListening());
        serveSite();
    }

    void cleanRunRemovesWhatTheBrowserStoredExceptKeptCookies_data() {
        QTest::addColumn<HeadlessBrowser::Kind>("kind");
        QTest::newRow("Chromium") << HeadlessBrowser::Kind::Chromium;
        QTest::newRow("Firefox") << HeadlessBrowser::Kind::Firefox;
    }

    void cleanRunRemovesWhatTheBrowserStoredExceptKeptCookies() {
        QFETCH(HeadlessBrowser::Kind, kind);
        if (HeadlessBrowser::program(kind).isEmpty())
            QSKIP("the browser is not installed (scripts/install-deps.sh installs it)");
        site.clearRequests();
        WindowFixture fixture(WindowFixture::BrowserStores::OfTheWorld);
        HeadlessBrowser browser(kind, fixture.world.environment());
        QVERIFY(browser.createProfile());
        for (const QString& host : kHosts)
            QVERIFY2(browser.visit(site.url(host)), qPrintable(host));
        for (const QString& host : kHosts)
            QCOMPARE(site.requestsFor(host, "/app.js").size(), 1);

        // The browser serves the script from its cache now.
        site.clearRequests();
        QVERIFY(browser.visit(site.url("127.0.0.1")));
        QCOMPARE(site.requestsFor("127.0.0.1", "/").value(0).cookie, "visit=1");
        QVERIFY(site.requestsFor("127.0.0.1", "/app.js").isEmpty());

        fixture.writePmIni(kBrowserCategoriesPmIni);
        MainWindow& window = fixture.start();
        window.showGroup(SideBarGroup::Configuration);
        fixture.click("OBarButtons(6)");
        auto* keep = fixture.find<QListWidget>("lstKeepCookies");
        const int localhostRow = rowEndingWith(keep, "@localhost/");
        QVERIFY(localhostRow >= 0);
        QVERIFY(rowEndingWith(keep, "@127.0.0.1/") >= 0);
        keep->item(localhostRow)->setCheckState(Qt::Checked);
        fixture.dialogs.answerQuestion(true);
        window.CleanNow();
        QVERIFY(rowEndingWith(keep, "@127.0.0.1/") < 0);
        QVERIFY(rowEndingWith(keep, "@localhost/") >= 0);

        site.clearRequests();
        for (const QString& host : kHosts)
            QVERIFY2(browser.visit(site.url(host)), qPrintable(host));
        QCOMPARE(site.requestsFor("127.0.0.1", "/").value(0).cookie, QByteArray());
        QCOMPARE(site.requestsFor("localhost", "/").value(0).cookie, "visit=1");
        for (const QString& host : kHosts)
            QCOMPARE(site.requestsFor(host, "/app.js").size(), 1);
    }
};

QTEST_MAIN(TestRealBrowserTraces)
#include "tst_realbrowsertraces.moc"
