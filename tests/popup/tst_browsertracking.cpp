#include <QSignalSpy>
#include <QTest>

#include "FakeBrowserService.h"
#include "popup/IEEvents.h"
#include "popup/cBrowserEvents.h"
#include "popup/cBrowsers.h"

namespace {

QStringList urls(const cBrowsers& browsers) {
    QStringList result;
    for (const BrowserPageRef& page : browsers)
        result << page->LocationURL();
    return result;
}

}  // namespace

class TestBrowserTracking : public QObject {
    Q_OBJECT
  private slots:
    void offTracksNothing();
    void pagesSharingAHandleGetSuffixes();
    void registeredWithoutNewPageDoesNothing();
    void revokedAlwaysRebuilds();
    void enabledTwiceKeepsOneTracker();
    void refreshReplacesTracker();
    void eventsCarryTheirWindowAndReferences();
    void cancelReachesTheBrowser();
};

void TestBrowserTracking::offTracksNothing() {
    FakeBrowserService browser;
    IEEvents ie(browser);
    int created = 0, newWindows = 0;
    connect(&ie, &IEEvents::BrowserCreated, this, [&](BrowserPageRef&) { ++created; });
    connect(&ie, &IEEvents::NewWindow, this,
            [&](BrowserPageRef&, BrowserPageRef&, bool&) { ++newWindows; });
    const BrowserPageRef page = browser.addPage(QStringLiteral("http://a/"));
    QVERIFY(!ie.Enabled());
    QCOMPARE(ie.Browsers().Count(), qint16(0));
    QVERIFY(!browser.holding);

    ie.setEnabled(true);
    QCOMPARE(urls(ie.Browsers()), QStringList{"http://a/"});
    ie.setEnabled(false);
    // The list of the last rebuild stays; nothing more is raised or held.
    browser.addPage(QStringLiteral("http://b/"));
    emit page->TitleChange(QStringLiteral("T"));
    QVERIFY(!browser.openWindow(page, false));
    QCOMPARE(urls(ie.Browsers()), QStringList{"http://a/"});
    QCOMPARE(created, 0);
    QCOMPARE(newWindows, 0);
    QVERIFY(!browser.holding);
}

void TestBrowserTracking::pagesSharingAHandleGetSuffixes() {
    FakeBrowserService browser;
    browser.addPage(QStringLiteral("http://a/"), {}, 7);
    browser.addPage(QStringLiteral("http://b/"), {}, 7);
    browser.addPage(QStringLiteral("http://c/"), {}, -3);
    browser.addPage(QStringLiteral("http://d/"), {}, 7);
    IEEvents ie(browser);
    ie.setEnabled(true);
    QCOMPARE(ie.tracker()->keys(), QStringList({"_7_", "_7_1", "_-3_", "_7_2"}));
    QCOMPARE(urls(ie.Browsers()),
             QStringList({"http://a/", "http://b/", "http://c/", "http://d/"}));
}

void TestBrowserTracking::registeredWithoutNewPageDoesNothing() {
    FakeBrowserService browser;
    browser.addPage(QStringLiteral("http://a/"));
    IEEvents ie(browser);
    ie.setEnabled(true);
    QList<BrowserPageRef> created;
    connect(&ie, &IEEvents::BrowserCreated, this, [&](BrowserPageRef& b) { created << b; });
    // A page whose handle is already tracked: no rebuild, so it is not listed.
    const BrowserPageRef twin = std::make_shared<BrowserPage>(browser.pages[0]->HWND());
    browser.pages << twin;
    emit browser.WindowRegistered(1);
    QCOMPARE(created.size(), 0);
    QCOMPARE(ie.Browsers().Count(), qint16(1));

    const BrowserPageRef fresh = browser.addPage(QStringLiteral("http://b/"));
    QCOMPARE(created, QList<BrowserPageRef>{fresh});
    QCOMPARE(ie.Browsers().Count(), qint16(3));
}

void TestBrowserTracking::revokedAlwaysRebuilds() {
    FakeBrowserService browser;
    browser.addPage(QStringLiteral("http://a/"));
    IEEvents ie(browser);
    ie.setEnabled(true);
    QSignalSpy destroyed(&ie, &IEEvents::BrowserDestroyed);
    // Changed behind the tracker's back: only a rebuild shows it.
    browser.pages[0]->setLocation(QStringLiteral("http://changed/"), {});
    browser.pages << std::make_shared<BrowserPage>(55);
    emit browser.WindowRevoked(0);
    QCOMPARE(destroyed.count(), 1);
    QCOMPARE(ie.Browsers().Count(), qint16(2));
    emit browser.WindowRevoked(0);
    QCOMPARE(destroyed.count(), 2);
}

void TestBrowserTracking::enabledTwiceKeepsOneTracker() {
    FakeBrowserService browser;
    IEEvents ie(browser);
    QSignalSpy changed(&ie, &IEEvents::PropertyChanged);
    ie.setEnabled(true);
    const cBrowserEvents* first = ie.tracker();
    ie.setEnabled(true);
    QCOMPARE(ie.tracker(), first);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed[1][0].toString(), QStringLiteral("Enabled"));
}

void TestBrowserTracking::refreshReplacesTracker() {
    FakeBrowserService browser;
    const BrowserPageRef page = browser.addPage(QStringLiteral("http://a/"));
    IEEvents ie(browser);
    ie.Refresh();
    QVERIFY(ie.Enabled());
    // The replacement is live: it follows the browser and raises its events, once.
    int newWindows = 0;
    connect(&ie, &IEEvents::NewWindow, this,
            [&](BrowserPageRef&, BrowserPageRef&, bool&) { ++newWindows; });
    ie.Refresh();
    QVERIFY(browser.holding);
    browser.openWindow(page, true);
    QCOMPARE(newWindows, 1);
}

void TestBrowserTracking::eventsCarryTheirWindowAndReferences() {
    FakeBrowserService browser;
    const BrowserPageRef first = browser.addPage(QStringLiteral("http://a/"));
    const BrowserPageRef second = browser.addPage(QStringLiteral("http://b/"));
    IEEvents ie(browser);
    ie.setEnabled(true);
    BrowserPageRef titled;
    QString title;
    connect(&ie, &IEEvents::TitleChange, this, [&](BrowserPageRef& b, const QString& text) {
        titled = b;
        title = text;
    });
    connect(&ie, &IEEvents::BrowserNavigating, this,
            [](BrowserPageRef&, BrowserPage*, QVariant& url, QVariant&, QVariant&, QVariant&,
               QVariant&, bool& cancel) {
                url = QStringLiteral("changed");
                cancel = true;
            });
    BrowserPage* seen = nullptr;
    connect(&ie, &IEEvents::DocumentComplete, this,
            [&](BrowserPageRef&, BrowserPage*& pDisp, QVariant&) {
                seen = pDisp;
                pDisp = nullptr;
            });
    emit second->TitleChange(QStringLiteral("Second"));
    QCOMPARE(titled, second);
    QCOMPARE(title, QStringLiteral("Second"));

    QVariant url = QStringLiteral("http://next/"), flags, frame, post, headers;
    bool cancel = false;
    emit first->BeforeNavigate2(first.get(), url, flags, frame, post, headers, cancel);
    QVERIFY(cancel);
    QCOMPARE(url.toString(), QStringLiteral("changed"));

    // The page reference of DocumentComplete is a copy: a receiver cannot change the browser's.
    BrowserPage* pDisp = first.get();
    QVariant done = QStringLiteral("http://a/");
    emit first->DocumentComplete(pDisp, done);
    QCOMPARE(seen, first.get());
    QCOMPARE(pDisp, first.get());
}

void TestBrowserTracking::cancelReachesTheBrowser() {
    FakeBrowserService browser;
    const BrowserPageRef opener = browser.addPage(QStringLiteral("http://a/"));
    IEEvents ie(browser);
    ie.setEnabled(true);
    BrowserPageRef announcedBy;
    connect(&ie, &IEEvents::NewWindow, this, [&](BrowserPageRef& b, BrowserPageRef&, bool& cancel) {
        announcedBy = b;
        cancel = true;
    });
    QVERIFY(browser.openWindow(opener, true));
    QCOMPARE(announcedBy, opener);
}

QTEST_GUILESS_MAIN(TestBrowserTracking)
#include "tst_browsertracking.moc"
