#include <QTest>

#include "FakeBrowserService.h"
#include "popup/IEEvents.h"
#include "popup/PopupBlocker.h"
#include "popup/PopupBlockerView.h"
#include "popup/PopupPolicy.h"
#include "popup/UrlPatterns.h"
#include "settings/Options.h"

namespace {

class RecordingBlockerView : public PopupBlockerView {
  public:
    void setPopupButtonCaption(const QString& caption) override { button = caption; }
    void setPopupStatusPanel(const QString& text) override { panel = text; }
    void setPopupStatusLabel(const QString& caption) override { label = caption; }
    void setPopupCountPanel(const QString& text) override { count = text; }
    QString button, panel, label, count;
};

// The blocker wired as in the window: the tracker's NewWindow goes to the policy.
struct Blocker {
    FakeBrowserService browser;
    IEEvents ie{browser};
    RecordingBlockerView view;
    PopupBlocker blocker{view, ie};
    Options options;
    PopupPolicy policy{blocker, options, view};

    Blocker() {
        QObject::connect(&ie, &IEEvents::NewWindow, &ie,
                         [this](BrowserPageRef& opener, BrowserPageRef& page, bool& cancel) {
                             policy.NewWindow(opener, page, cancel);
                         });
    }
};

const QString kOpener = QStringLiteral("http://opener.example/news/today.html");

}  // namespace

class TestPopupPolicy : public QObject {
    Q_OBJECT
  private slots:
    void decision_data();
    void decision();
    void countShowsEveryBlock();
    void switchFollowsButtonCaption();
    void decisionFollowsTheSettingsAsTheyChange();
    void isPresentInList_data();
    void isPresentInList();
};

void TestPopupPolicy::decision_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("openerWhite");
    QTest::addColumn<bool>("openerBlack");
    QTest::addColumn<bool>("gesture");
    QTest::addColumn<bool>("ctrlBox");
    QTest::addColumn<bool>("ctrlDown");
    QTest::addColumn<bool>("blocked");

    //                                  on    lvl white  black  gesture ctrlBox ctrlDown blocked
    QTest::newRow("off") << false << 2 << false << false << false << true << false << false;
    QTest::newRow("ctrl override at strict")
        << true << 2 << false << false << false << true << true << false;
    QTest::newRow("ctrl without the box")
        << true << 2 << false << false << true << false << true << true;
    QTest::newRow("box ticked, ctrl up")
        << true << 1 << false << false << false << true << false << true;
    QTest::newRow("simple, black, unrequested")
        << true << 0 << false << true << false << true << false << true;
    QTest::newRow("simple, black, requested")
        << true << 0 << false << true << true << true << false << false;
    QTest::newRow("simple, not black")
        << true << 0 << false << false << false << true << false << false;
    QTest::newRow("simple ignores white")
        << true << 0 << true << false << false << true << false << false;
    QTest::newRow("normal, unrequested")
        << true << 1 << false << false << false << true << false << true;
    QTest::newRow("normal, requested")
        << true << 1 << false << false << true << true << false << false;
    QTest::newRow("normal, white") << true << 1 << true << false << false << true << false << false;
    QTest::newRow("normal ignores black, requested")
        << true << 1 << false << true << true << true << false << false;
    QTest::newRow("strict, requested")
        << true << 2 << false << false << true << true << false << true;
    QTest::newRow("strict, white") << true << 2 << true << false << false << true << false << false;
    QTest::newRow("strict, white and black")
        << true << 2 << true << true << false << true << false << false;
}

void TestPopupPolicy::decision() {
    QFETCH(bool, on);
    QFETCH(int, level);
    QFETCH(bool, openerWhite);
    QFETCH(bool, openerBlack);
    QFETCH(bool, gesture);
    QFETCH(bool, ctrlBox);
    QFETCH(bool, ctrlDown);
    QFETCH(bool, blocked);

    Blocker b;
    const BrowserPageRef opener = b.browser.addPage(kOpener, QStringLiteral("News"));
    b.browser.addPage(QStringLiteral("http://elsewhere.example/"));
    b.options.setUrlList(Options::UrlList::White,
                         {QStringLiteral("http://unrelated.example/"),
                          openerWhite ? QStringLiteral("HTTP://Opener.Example/") : QString()});
    b.options.setUrlList(Options::UrlList::Black,
                         {openerBlack ? QStringLiteral("http://opener.example/news/")
                                      : QStringLiteral("http://x/")});
    b.options.setOption(Options::Group::PopupLevel, level, true);
    b.options.setTicked(Options::Box::CtrlAllowsPopups, ctrlBox);
    if (on)
        b.blocker.StartPopupBlocker();
    else
        b.blocker.StopPopupBlocker();
    b.policy.sampleCtrl(ctrlDown);

    QCOMPARE(b.browser.openWindow(opener, gesture), blocked);
    QCOMPARE(b.policy.popupCount(), qint16(blocked ? 1 : 0));
    QCOMPARE(b.view.count, blocked ? QStringLiteral("Blocked 1 Popups") : QString());
    // The opener's own status is not changed by asking.
    QCOMPARE(opener->QueryStatusWB(BrowserPage::kNewWindowCommand),
             BrowserPage::kSupportedAndEnabled);
}

void TestPopupPolicy::countShowsEveryBlock() {
    Blocker b;
    const BrowserPageRef opener = b.browser.addPage(kOpener);
    b.blocker.StartPopupBlocker();
    QVERIFY(b.browser.openWindow(opener, false));
    QVERIFY(!b.browser.openWindow(opener, true));
    QVERIFY(b.browser.openWindow(opener, false));
    QCOMPARE(b.view.count, QStringLiteral("Blocked 2 Popups"));
    // Off stops all blocking and counting; the count stays.
    b.blocker.StopPopupBlocker();
    QVERIFY(!b.browser.holding);
    QVERIFY(!b.browser.openWindow(opener, false));
    QCOMPARE(b.policy.popupCount(), qint16(2));
}

void TestPopupPolicy::switchFollowsButtonCaption() {
    Blocker b;
    b.blocker.changePopupStatus(QStringLiteral("&ACTIVATE popup blocker"));
    QVERIFY(b.blocker.isOn());
    QVERIFY(b.ie.Enabled());
    QVERIFY(b.browser.holding);
    QCOMPARE(b.view.button, Options::kDisableBlockerCaption);
    QCOMPARE(b.view.panel, QStringLiteral("Popup Blocker : ON"));
    QCOMPARE(b.view.label, QStringLiteral("Popup Blocker is ON"));

    b.blocker.changePopupStatus(b.view.button);
    QVERIFY(!b.blocker.isOn());
    QVERIFY(!b.ie.Enabled());
    QVERIFY(!b.browser.holding);
    QCOMPARE(b.view.button, Options::kActivateBlockerCaption);
    QCOMPARE(b.view.panel, QStringLiteral("Popup Blocker : OFF"));
    QCOMPARE(b.view.label, QStringLiteral("Popup Blocker is OFF"));
}

// The lists are compiled when they change, not at each pop-up: every change must reach the
// next decision, and so must a change of level or of the Ctrl rule.
void TestPopupPolicy::decisionFollowsTheSettingsAsTheyChange() {
    using UrlList = Options::UrlList;
    Blocker b;
    const BrowserPageRef opener = b.browser.addPage(kOpener);
    b.blocker.StartPopupBlocker();
    QVERIFY(b.browser.openWindow(opener, false));

    b.options.appendUrl(UrlList::White, QStringLiteral("http://opener.example/"));
    QVERIFY(!b.browser.openWindow(opener, false));
    b.options.removeUrl(UrlList::White, 0);
    QVERIFY(b.browser.openWindow(opener, false));
    b.options.setUrlList(UrlList::White, {QStringLiteral("http://*.example/news")});
    QVERIFY(!b.browser.openWindow(opener, false));

    // Simple blocking reads the black list only, asked or not.
    b.options.setOption(Options::Group::PopupLevel, int(Options::PopupLevel::Simple), true);
    QVERIFY(!b.browser.openWindow(opener, false));
    b.options.appendUrl(UrlList::Black, QStringLiteral("http://opener.example/news/"));
    QVERIFY(b.browser.openWindow(opener, false));
    b.options.setUrlList(UrlList::Black, {});
    QVERIFY(!b.browser.openWindow(opener, false));

    // Strict blocks even what was asked for, unless Ctrl is down and the rule allows it.
    b.options.setOption(Options::Group::PopupLevel, int(Options::PopupLevel::Strict), true);
    b.options.setUrlList(UrlList::White, {});
    QVERIFY(b.browser.openWindow(opener, true));
    b.policy.sampleCtrl(true);
    QVERIFY(!b.browser.openWindow(opener, true));
    b.options.setTicked(Options::Box::CtrlAllowsPopups, false);
    QVERIFY(b.browser.openWindow(opener, true));
    QCOMPARE(b.policy.popupCount(), qint16(5));
}

void TestPopupPolicy::isPresentInList_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("present");

    QTest::newRow("no rows") << "http://a.com/" << QStringList() << false;
    QTest::newRow("empty row") << "http://a.com/" << QStringList{""} << false;
    QTest::newRow("empty row, empty address") << "" << QStringList{""} << false;
    QTest::newRow("star") << "http://anything/at/all" << QStringList{"", "*"} << true;
    QTest::newRow("begins with row")
        << "http://a.com/page?x=1" << QStringList{"http://a.com/"} << true;
    QTest::newRow("case") << "http://www.site.com/p" << QStringList{"HTTP://WWW.SITE.COM"} << true;
    QTest::newRow("whole address from the start")
        << "http://www.site.com/" << QStringList{"www.site.com"} << false;
    QTest::newRow("longer host") << "http://ads.company.com/" << QStringList{"http://ads.com"}
                                 << true;
    QTest::newRow("host with star")
        << "https://www.shop.net/cart" << QStringList{"https://*.shop.net/"} << true;
    QTest::newRow("host with star, other site")
        << "https://www.shop.org/" << QStringList{"https://*.shop.net/"} << false;
    QTest::newRow("question mark is a wildcard")
        << "http://s.com/xa=1" << QStringList{"http://s.com/?a=1"} << true;
    QTest::newRow("number sign is a digit")
        << "http://a7.com/" << QStringList{"http://a#.com"} << true;
    QTest::newRow("number sign, letter")
        << "http://ab.com/" << QStringList{"http://a#.com"} << false;
    QTest::newRow("bracketed question mark")
        << "http://x.com/?q" << QStringList{"http://x.com/[?]"} << true;
    QTest::newRow("bracketed question mark, letter")
        << "http://x.com/aq" << QStringList{"http://x.com/[?]"} << false;
    QTest::newRow("unclosed bracket matches nothing")
        << "http://[a" << QStringList{"http://[a"} << false;
    QTest::newRow("trailing blank kept")
        << "http://a.com/" << QStringList{"http://a.com/ "} << false;
}

void TestPopupPolicy::isPresentInList() {
    QFETCH(QString, url);
    QFETCH(QStringList, rows);
    QFETCH(bool, present);
    QCOMPARE(UrlPatterns::IsPresentInList(url, rows), present);
}

QTEST_GUILESS_MAIN(TestPopupPolicy)
#include "tst_popuppolicy.moc"
