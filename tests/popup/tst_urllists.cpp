#include <QHash>
#include <QTest>
#include <optional>

#include "FakeBrowserService.h"
#include "ScriptedDialogs.h"
#include "popup/IEEvents.h"
#include "popup/UrlLists.h"
#include "popup/UrlListsView.h"
#include "popup/UrlPatterns.h"

namespace {

using UrlList = Options::UrlList;
using Group = Options::Group;

// The list panels' controls in memory.
class MemoryListsView : public UrlListsView {
  public:
    QString typedText(UrlList list) const override { return boxes.value(list); }
    void setTypedText(UrlList list, const QString& text) override { boxes[list] = text; }
    void focusTypedText(UrlList list) override { focused = list; }
    int selectedRow(UrlList list) const override { return selected.value(list, -1); }
    void clearOpenWindows() override { open.clear(); }
    void addOpenWindow(const QString& url, const QString& title) override {
        open << OpenWindowRow{url, false};
        titles << title;
    }
    QList<OpenWindowRow> openWindows() const override { return open; }

    QHash<UrlList, QString> boxes;
    std::optional<UrlList> focused;
    QHash<UrlList, int> selected;
    QList<OpenWindowRow> open;
    QStringList titles;
};

constexpr UrlList kWhite = UrlList::White;
constexpr UrlList kBlack = UrlList::Black;
constexpr int kSite = int(Options::BlockingRule::Site);
constexpr int kPage = int(Options::BlockingRule::Url);
constexpr int kToWhite = int(Options::ListTarget::White);
constexpr int kToBlack = int(Options::ListTarget::Black);

QList<UrlListsView::OpenWindowRow> ticked(const QStringList& urls) {
    QList<UrlListsView::OpenWindowRow> rows;
    for (const QString& url : urls)
        rows << UrlListsView::OpenWindowRow{url, !url.startsWith(QLatin1String("unticked:"))};
    return rows;
}

}  // namespace

class TestUrlLists : public QObject {
    Q_OBJECT
  private slots:
    void addTypedPattern_data();
    void addTypedPattern();
    void samePatternTwiceGivesTwoRows();
    void removeAsksFirst();
    void fillLeavesOutFolders();
    void addTicked_data();
    void addTicked();
    void addedRowMatchesItsOwnAddress_data();
    void addedRowMatchesItsOwnAddress();
};

void TestUrlLists::addTypedPattern_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "URL cannot be empty";
    QTest::newRow("blanks") << "   "
                            << "URL cannot be empty";
    QTest::newRow("leading blanks") << "  http://a.com/"
                                    << "URLs must start with http:// or https://";
    QTest::newRow("other scheme") << "ftp://a.com/"
                                  << "URLs must start with http:// or https://";
    QTest::newRow("four letters only") << "HTTPish"
                                       << "";
    QTest::newRow("trailing blanks kept") << "https://a.com/  "
                                          << "";
}

void TestUrlLists::addTypedPattern() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MemoryListsView view;
    Options options;
    ScriptedDialogs dialogs;
    UrlLists lists(view, options, dialogs);
    view.boxes[kWhite] = typed;
    lists.addTypedPattern(kWhite);
    if (message.isEmpty()) {
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(options.urlList(kWhite), QStringList{typed});
        QCOMPARE(view.boxes[kWhite], QString());
    } else {
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialogs.shown()[0].title, QStringLiteral("Dorvane"));
        QCOMPARE(dialogs.shown()[0].icon, DialogIcon::None);
        QCOMPARE(view.focused, kWhite);
        QCOMPARE(view.boxes[kWhite], typed);
        QVERIFY(options.urlList(kWhite).isEmpty());
    }
}

void TestUrlLists::samePatternTwiceGivesTwoRows() {
    MemoryListsView view;
    Options options;
    ScriptedDialogs dialogs;
    UrlLists lists(view, options, dialogs);
    for (int i = 0; i < 2; ++i) {
        view.boxes[kBlack] = QStringLiteral("http://ads.com");
        lists.addTypedPattern(kBlack);
    }
    QCOMPARE(options.urlList(kBlack), QStringList({"http://ads.com", "http://ads.com"}));
}

void TestUrlLists::removeAsksFirst() {
    MemoryListsView view;
    Options options;
    ScriptedDialogs dialogs;
    UrlLists lists(view, options, dialogs);
    lists.removeSelectedRow(kWhite);
    QVERIFY(dialogs.shown().isEmpty());

    options.setUrlList(kWhite, {"http://a/", "http://b/"});
    lists.removeSelectedRow(kWhite);  // nothing selected
    QVERIFY(dialogs.shown().isEmpty());

    view.selected[kWhite] = 1;
    dialogs.answerQuestion(false);
    lists.removeSelectedRow(kWhite);
    QCOMPARE(options.urlList(kWhite).size(), 2);
    QCOMPARE(dialogs.shown()[0].text, QStringLiteral("Are you sure you want to remove http://b/"));
    QCOMPARE(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(dialogs.shown()[0].icon, DialogIcon::Information);
    dialogs.answerQuestion(true);
    lists.removeSelectedRow(kWhite);
    QCOMPARE(options.urlList(kWhite), QStringList{"http://a/"});
}

void TestUrlLists::fillLeavesOutFolders() {
    FakeBrowserService browser;
    browser.addPage(QStringLiteral("http://a.com/x"), QStringLiteral("A"));
    browser.addPage(QStringLiteral("file:///home/user"), QStringLiteral("Home"));
    browser.addPage(QStringLiteral("File:/tmp"), QStringLiteral("Tmp"));
    browser.addPage(QStringLiteral("about:blank"), QString());
    IEEvents ie(browser);
    MemoryListsView view;
    Options options;
    ScriptedDialogs dialogs;
    UrlLists lists(view, options, dialogs);
    view.open << UrlListsView::OpenWindowRow{QStringLiteral("old"), true};
    // Never tracked: nothing to show.
    lists.FillOpenBrowsers(ie.Browsers());
    QVERIFY(view.openWindows().isEmpty());

    ie.setEnabled(true);
    lists.FillOpenBrowsers(ie.Browsers());
    QCOMPARE(view.openWindows().size(), 2);
    QCOMPARE(view.openWindows()[0].url, QStringLiteral("http://a.com/x"));
    QCOMPARE(view.openWindows()[1].url, QStringLiteral("about:blank"));
    QVERIFY(!view.openWindows()[0].ticked);
    QCOMPARE(view.titles, QStringList({"A", ""}));
}

void TestUrlLists::addTicked_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QStringList>("blackBefore");
    QTest::addColumn<QStringList>("black");
    QTest::addColumn<QStringList>("white");
    QTest::addColumn<int>("counted");

    QTest::newRow("nothing ticked") << kSite << kToBlack << QStringList{"unticked:http://a/"}
                                    << QStringList() << QStringList() << QStringList() << 0;
    QTest::newRow("site of a deep page")
        << kSite << kToBlack << QStringList{"http://site.com/a/b/page.html?q=1"} << QStringList()
        << QStringList{"http://site.com/"} << QStringList() << 1;
    QTest::newRow("second page of the site adds nothing, both counted")
        << kSite << kToBlack << QStringList{"http://site.com/one", "http://site.com/two"}
        << QStringList() << QStringList{"http://site.com/"} << QStringList() << 2;
    QTest::newRow("covered by an existing row")
        << kSite << kToBlack << QStringList{"https://www.shop.net/cart"}
        << QStringList{"https://*.shop.net"} << QStringList{"https://*.shop.net"} << QStringList()
        << 1;
    QTest::newRow("address without two slashes stays whole")
        << kSite << kToBlack << QStringList{"about:blank"} << QStringList()
        << QStringList{"about:blank"} << QStringList() << 1;
    QTest::newRow("this url only, white list")
        << kPage << kToWhite << QStringList{"http://site.com/a/b?x", "unticked:http://other/"}
        << QStringList{"x"} << QStringList{"x"} << QStringList{"http://site.com/a/b[?]x"} << 1;
}

void TestUrlLists::addTicked() {
    QFETCH(int, rule);
    QFETCH(int, target);
    QFETCH(QStringList, windows);
    QFETCH(QStringList, blackBefore);
    QFETCH(QStringList, black);
    QFETCH(QStringList, white);
    QFETCH(int, counted);
    MemoryListsView view;
    Options options;
    ScriptedDialogs dialogs;
    UrlLists lists(view, options, dialogs);
    options.setOption(Group::BlockingRule, rule, true);
    options.setOption(Group::ListTarget, target, true);
    view.open = ticked(windows);
    options.setUrlList(kBlack, blackBefore);
    lists.addTickedWindows();
    QCOMPARE(options.urlList(kBlack), black);
    QCOMPARE(options.urlList(kWhite), white);
    QCOMPARE(dialogs.texts(),
             QStringList{QStringLiteral("Successfully added %1 URLs").arg(counted)});
}

void TestUrlLists::addedRowMatchesItsOwnAddress_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("lookAlike");  // another address the row must not take in

    const int page = kPage;
    const int site = kSite;
    QTest::newRow("query") << page << "http://a.com/find?q=1"
                           << "http://a.com/find[?]q=1"
                           << "http://a.com/findXq=1";
    QTest::newRow("fragment") << page << "https://a.com/doc#part2"
                              << "https://a.com/doc[#]part2"
                              << "https://a.com/doc7part2";
    QTest::newRow("star") << page << "http://a.com/*/x"
                          << "http://a.com/[*]/x"
                          << "http://a.com/any/x";
    QTest::newRow("IPv6 host, page") << page << "http://[::1]:8080/p?x"
                                     << "http://[[]::1]:8080/p[?]x"
                                     << "http://1:8080/p?x";
    QTest::newRow("IPv6 host, site") << site << "http://[fe80::2]/deep/page"
                                     << "http://[[]fe80::2]/"
                                     << "http://f/deep/page";
}

void TestUrlLists::addedRowMatchesItsOwnAddress() {
    QFETCH(int, rule);
    QFETCH(QString, address);
    QFETCH(QString, row);
    QFETCH(QString, lookAlike);
    MemoryListsView view;
    Options options;
    ScriptedDialogs dialogs;
    UrlLists lists(view, options, dialogs);
    options.setOption(Group::BlockingRule, rule, true);
    view.open = ticked({address});
    for (const auto& [target, list] : {std::pair{kToBlack, kBlack}, std::pair{kToWhite, kWhite}}) {
        options.setOption(Group::ListTarget, target, true);
        lists.addTickedWindows();
        lists.addTickedWindows();  // the same window added again is refused as covered
        QCOMPARE(options.urlList(list), QStringList{row});
        QVERIFY(UrlPatterns::IsPresentInList(address, options.urlList(list)));
        QVERIFY(!UrlPatterns::IsPresentInList(lookAlike, options.urlList(list)));
    }
}

QTEST_GUILESS_MAIN(TestUrlLists)
#include "tst_urllists.moc"
