#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>

#include "LoopbackSite.h"
#include "TestWorld.h"
#include "browser/ChromiumBrowserService.h"
#include "browser/DevToolsClient.h"
#include "popup/IEEvents.h"
#include "popup/PopupBlocker.h"
#include "popup/PopupBlockerView.h"
#include "popup/PopupPolicy.h"
#include "popup/cBrowsers.h"
#include "settings/Options.h"

namespace {

// Generous: a slow machine shared with other work may take seconds for a browser step.
constexpr int kWaitMs = 60000;

// The button fills the page's top left corner so that a click at (40, 40) presses it; the
// counter shows whether the page's timers still run.
const QByteArray kOpener = R"html(<!doctype html>
<html><head><title>Opener</title></head>
<body style="margin:0">
<button id="open" style="position:absolute;left:0;top:0;width:300px;height:200px"
        onclick="window.popup = window.open(document.body.dataset.target, '_blank')">Open</button>
<script>window.ticks = 0; setInterval(function () { window.ticks++; }, 20);</script>
</body></html>
)html";

// A frame that opens the window named in its query as soon as it loads, without a gesture.
const QByteArray kFramer = R"html(<!doctype html>
<html><head><title>Frame</title></head><body>
<script>window.open(new URLSearchParams(location.search).get("target"), "_blank");</script>
</body></html>
)html";

// A frame that opens the window a message from its parent names.
const QByteArray kMessenger = R"html(<!doctype html>
<html><head><title>Messenger</title></head><body>
<script>onmessage = function (event) { window.open(event.data, "_blank"); };</script>
</body></html>
)html";

// Every other path, the pop-ups among them.
const QByteArray kPage =
    "<!doctype html><html><head><title>Page</title></head><body>page</body></html>";

// A listening socket that lives outside Qt's event loop: a page that reaches it while the
// test's thread is blocked did not wait for anything of ours.
class PlainListener {
  public:
    PlainListener() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            listen(m_fd, 8) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~PlainListener() { ::close(m_fd); }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    // Blocks the calling thread, its event loop with it, until a connection is waiting.
    bool blockUntilConnected(int ms) const {
        pollfd waiting{m_fd, POLLIN, 0};
        return m_port != 0 && poll(&waiting, 1, ms) == 1;
    }

  private:
    int m_fd = -1;
    quint16 m_port = 0;
};

class QuietBlockerView : public PopupBlockerView {
  public:
    void setPopupButtonCaption(const QString&) override {}
    void setPopupStatusPanel(const QString&) override {}
    void setPopupStatusLabel(const QString&) override {}
    void setPopupCountPanel(const QString& text) override { count = text; }
    QString count;
};

}  // namespace

// The blocker against a real headless Chromium: pop-ups from pages of a loopback server are
// let through or stopped before they request anything, and their openers keep running.
class TestChromiumPopups : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void newWindow_data();
    void newWindow();
    void offHoldsNothing_data();
    void offHoldsNothing();
    void closingKeepsTheSessionForTheNextStart();

  private:
    // Sends a command and waits for its answer; the error object on failure.
    QJsonObject send(const QString& method, const QJsonObject& params = {},
                     const QString& session = {});
    QJsonValue evaluate(const QString& session, const QString& expression);
    QStringList pageTargetsOpenedBy(const QString& openerId);
    // A page of the loopback site with a session of the test's own; its id.
    QString openPage(const QString& url, QString& session);
    bool isTracked(const QString& address, const QString& title) const;
    // Whether the running browser shows a page at address.
    bool hasPageAt(const QString& address);
    void servePages();

    TestWorld m_world;
    LoopbackSite m_server;
    std::unique_ptr<ChromiumBrowserService> m_browser;
    std::unique_ptr<IEEvents> m_ie;
    QuietBlockerView m_view;
    std::unique_ptr<PopupBlocker> m_blocker;
    Options m_options;
    std::unique_ptr<PopupPolicy> m_policy;
};

void TestChromiumPopups::servePages() {
    const QList<QByteArray> fresh{"Cache-Control: no-store"};
    m_server.serve("/opener", "text/html", kOpener, fresh);
    m_server.serve("/framer", "text/html", kFramer, fresh);
    m_server.serve("/messenger", "text/html", kMessenger, fresh);
    m_server.serveByDefault("text/html", kPage);
}

void TestChromiumPopups::initTestCase() {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("Chromium is not installed");
    QVERIFY(m_server.isListening());
    servePages();

    ChromiumInstallation installation;
    installation.program = chromium;
    installation.name = QStringLiteral("Chromium");
    installation.userDataFolder = m_world.path(QStringLiteral("browser-profile"));
    installation.ownProfile = true;
    QStringList arguments{QStringLiteral("--headless=new"), QStringLiteral("--disable-gpu"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update")};
    // The browser's sandbox refuses to run for the super-user.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    m_browser = std::make_unique<ChromiumBrowserService>(installation, arguments);
    m_browser->setClosedSessionMarker(m_world.path(QStringLiteral("closed-by-dorvane")));
    m_ie = std::make_unique<IEEvents>(*m_browser);
    m_blocker = std::make_unique<PopupBlocker>(m_view, *m_ie);
    m_policy = std::make_unique<PopupPolicy>(*m_blocker, m_options, m_view);
    connect(m_ie.get(), &IEEvents::NewWindow, this,
            [this](BrowserPageRef& opener, BrowserPageRef& page, bool& cancel) {
                m_policy->NewWindow(opener, page, cancel);
            });
    m_options.setTicked(Options::Box::CtrlAllowsPopups, true);
    m_blocker->StartPopupBlocker();

    QCOMPARE(m_browser->start(), BrowserService::StartResult::Started);
    // The start page shows the browser is up and followed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->windows().isEmpty(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_ie->Browsers().Count(), qint16(1), kWaitMs);
    // Started again while it runs, the browser opens one more window.
    QCOMPARE(m_browser->start(), BrowserService::StartResult::Started);
    QTRY_COMPARE_WITH_TIMEOUT(m_ie->Browsers().Count(), qint16(2), kWaitMs);
}

void TestChromiumPopups::cleanupTestCase() {
    if (m_browser)
        m_browser->closeGracefully();
}

QString TestChromiumPopups::openPage(const QString& url, QString& session) {
    const QString id = send(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), url}})
                           .value(QLatin1String("targetId"))
                           .toString();
    session = send(QStringLiteral("Target.attachToTarget"),
                   {{QStringLiteral("targetId"), id}, {QStringLiteral("flatten"), true}})
                  .value(QLatin1String("sessionId"))
                  .toString();
    return id;
}

QJsonObject TestChromiumPopups::send(const QString& method, const QJsonObject& params,
                                     const QString& session) {
    QJsonObject answer{{QStringLiteral("timedOut"), true}};
    if (!m_browser->client())
        return answer;
    QEventLoop loop;
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    m_browser->client()->call(method, params, session,
                              [&](const QJsonObject& result, const QJsonObject& error) {
                                  answer = error.isEmpty() ? result : error;
                                  loop.quit();
                              });
    loop.exec();
    return answer;
}

QJsonValue TestChromiumPopups::evaluate(const QString& session, const QString& expression) {
    const QJsonObject answer = send(QStringLiteral("Runtime.evaluate"),
                                    {{QStringLiteral("expression"), expression},
                                     {QStringLiteral("awaitPromise"), true},
                                     {QStringLiteral("returnByValue"), true}},
                                    session);
    return answer.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
}

QStringList TestChromiumPopups::pageTargetsOpenedBy(const QString& openerId) {
    QStringList found;
    const QJsonArray targets =
        send(QStringLiteral("Target.getTargets")).value(QLatin1String("targetInfos")).toArray();
    for (const QJsonValue& target : targets) {
        const QJsonObject info = target.toObject();
        if (info.value(QLatin1String("type")).toString() == QLatin1String("page") &&
            info.value(QLatin1String("openerId")).toString() == openerId)
            found << info.value(QLatin1String("targetId")).toString();
    }
    return found;
}

bool TestChromiumPopups::hasPageAt(const QString& address) {
    const QJsonArray targets =
        send(QStringLiteral("Target.getTargets")).value(QLatin1String("targetInfos")).toArray();
    for (const QJsonValue& target : targets) {
        if (target.toObject().value(QLatin1String("url")).toString() == address)
            return true;
    }
    return false;
}

bool TestChromiumPopups::isTracked(const QString& address, const QString& title) const {
    for (const BrowserPageRef& page : m_ie->Browsers()) {
        if (page->LocationURL() == address && page->LocationName() == title)
            return true;
    }
    return false;
}

void TestChromiumPopups::newWindow_data() {
    // 0 to 2; -1: the blocker is off (at Strict), so nothing may be held or stopped.
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("openerOnWhiteList");
    QTest::addColumn<bool>("openerOnBlackList");
    // The opener's host: the lists name 127.0.0.1, so "localhost" is another site.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("blocked");

    const QString listed = QStringLiteral("127.0.0.1");
    const QString other = QStringLiteral("localhost");
    QTest::newRow("normal, script") << 1 << false << false << listed << "script" << true;
    QTest::newRow("normal, noopener") << 1 << false << false << listed << "noopener" << true;
    // A frame of another site runs in a process of its own.
    QTest::newRow("normal, frame of another site")
        << 1 << false << false << listed << "frame" << true;
    QTest::newRow("normal, frame of another site, white-listed opener")
        << 1 << true << false << listed << "frame" << false;
    QTest::newRow("normal, click") << 1 << false << false << listed << "click" << false;
    QTest::newRow("strict, click") << 2 << false << false << listed << "click" << true;
    QTest::newRow("strict, script") << 2 << false << false << listed << "script" << true;
    QTest::newRow("strict, noopener") << 2 << false << false << listed << "noopener" << true;
    QTest::newRow("simple, black-listed opener")
        << 0 << false << true << listed << "script" << true;
    QTest::newRow("simple, other opener") << 0 << false << true << other << "script" << false;
    QTest::newRow("normal, white-listed opener")
        << 1 << true << false << listed << "script" << false;
    QTest::newRow("strict, white-listed opener")
        << 2 << true << false << listed << "script" << false;
    QTest::newRow("off, script") << -1 << false << false << listed << "script" << false;
    QTest::newRow("off, frame of another site")
        << -1 << false << false << listed << "frame" << false;
    QTest::newRow("normal, white-listed opener, noopener")
        << 1 << true << false << listed << "noopener" << false;
}

void TestChromiumPopups::newWindow() {
    QFETCH(int, level);
    QFETCH(bool, openerOnWhiteList);
    QFETCH(bool, openerOnBlackList);
    QFETCH(QString, host);
    QFETCH(QString, how);
    QFETCH(bool, blocked);

    const QString site = m_server.origin(QStringLiteral("127.0.0.1"));
    m_options.setOption(Options::Group::PopupLevel, level < 0 ? 2 : level, true);
    if (level < 0)
        m_blocker->StopPopupBlocker();
    else if (!m_blocker->isOn())
        m_blocker->StartPopupBlocker();
    m_options.setUrlList(Options::UrlList::White,
                         openerOnWhiteList ? QStringList{site} : QStringList{});
    m_options.setUrlList(Options::UrlList::Black,
                         openerOnBlackList ? QStringList{site} : QStringList{});
    static int serial = 0;
    const QString popupPath = QStringLiteral("/popup-%1").arg(++serial);
    const QString pingPath = QStringLiteral("/ping-%1").arg(serial);

    const QString openerId = send(QStringLiteral("Target.createTarget"),
                                  {{QStringLiteral("url"), m_server.origin(host) + "opener"}})
                                 .value(QLatin1String("targetId"))
                                 .toString();
    QVERIFY(!openerId.isEmpty());
    const QString session =
        send(QStringLiteral("Target.attachToTarget"),
             {{QStringLiteral("targetId"), openerId}, {QStringLiteral("flatten"), true}})
            .value(QLatin1String("sessionId"))
            .toString();
    QVERIFY(!session.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(session, QStringLiteral("window.ticks > 2")).toBool(),
                             kWaitMs);
    const qint16 countBefore = m_policy->popupCount();

    if (how == QLatin1String("click")) {
        evaluate(session, QStringLiteral("document.body.dataset.target = '%1'").arg(popupPath));
        send(QStringLiteral("Target.activateTarget"), {{QStringLiteral("targetId"), openerId}});
        for (const char* type : {"mousePressed", "mouseReleased"}) {
            send(QStringLiteral("Input.dispatchMouseEvent"),
                 {{QStringLiteral("type"), QString::fromLatin1(type)},
                  {QStringLiteral("x"), 40},
                  {QStringLiteral("y"), 40},
                  {QStringLiteral("button"), QStringLiteral("left")},
                  {QStringLiteral("clickCount"), 1}},
                 session);
        }
    } else if (how == QLatin1String("frame")) {
        const QString frame = m_server.origin(QStringLiteral("localhost")) +
                              "framer?target=" + m_server.origin(host) + popupPath.mid(1);
        evaluate(session, QStringLiteral("document.body.insertAdjacentHTML('beforeend', "
                                         "'<iframe src=\"%1\"></iframe>'); 1")
                              .arg(frame));
    } else {
        const QString features = how == QLatin1String("noopener") ? "noopener" : "";
        evaluate(session, QStringLiteral("window.popup = window.open('%1', '_blank', '%2'); 1")
                              .arg(popupPath, features));
    }

    if (blocked) {
        QTRY_COMPARE_WITH_TIMEOUT(m_policy->popupCount(), qint16(countBefore + 1), kWaitMs);
        QCOMPARE(m_view.count, QStringLiteral("Blocked %1 Popups").arg(countBefore + 1));
        // Once the pop-up is gone it can request nothing more; the opener's own request then
        // shows the server has seen everything that came before.
        QTRY_VERIFY_WITH_TIMEOUT(pageTargetsOpenedBy(openerId).isEmpty(), kWaitMs);
        QCOMPARE(evaluate(session, QStringLiteral("fetch('%1').then(r => r.status)").arg(pingPath))
                     .toInt(),
                 200);
        QVERIFY(m_server.wasRequested(pingPath));
        QVERIFY2(!m_server.wasRequested(popupPath), qPrintable(popupPath));
        // The opener is not frozen: its timer still fires.
        const int ticks = evaluate(session, QStringLiteral("window.ticks")).toInt();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(session, QStringLiteral("window.ticks")).toInt() > ticks,
                                 kWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(popupPath), kWaitMs);
        QCOMPARE(m_policy->popupCount(), countBefore);
        // The new window is tracked with its address and title, while tracking is on.
        const QString address = m_server.origin(host) + popupPath.mid(1);
        if (level >= 0)
            QTRY_VERIFY_WITH_TIMEOUT(isTracked(address, QStringLiteral("Page")), kWaitMs);
    }

    for (const QString& popup : pageTargetsOpenedBy(openerId))
        send(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), popup}});
    send(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), openerId}});
}

void TestChromiumPopups::offHoldsNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("script") << "script";
    QTest::newRow("noopener") << "noopener";
    // A frame of another site has a process and, while the blocker is on, a session of its own.
    QTest::newRow("frame of another site") << "frame";
}

// With the blocker off, a new window opens while this program does not run its event loop at
// all: nothing of the browser waits for it. The opener was followed while the blocker was on.
void TestChromiumPopups::offHoldsNothing() {
    QFETCH(QString, how);
    m_options.setOption(Options::Group::PopupLevel, int(Options::PopupLevel::Strict), true);
    m_blocker->StartPopupBlocker();
    QString session;
    const QString openerId =
        openPage(m_server.origin(QStringLiteral("127.0.0.1")) + "opener", session);
    QVERIFY(!session.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(session, QStringLiteral("window.ticks > 2")).toBool(),
                             kWaitMs);
    if (how == QLatin1String("frame")) {
        const QString frame = m_server.origin(QStringLiteral("localhost")) + "messenger";
        evaluate(session,
                 QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<iframe "
                                "src=\"%1\" onload=\"window.framed = true\"></iframe>'); 1")
                     .arg(frame));
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(session, QStringLiteral("window.framed === true")).toBool(), kWaitMs);
    }
    m_blocker->StopPopupBlocker();

    const PlainListener listener;
    const QString target = listener.url(QStringLiteral("/unheld"));
    const QString open =
        how == QLatin1String("frame")
            ? QStringLiteral(
                  "document.querySelector('iframe').contentWindow.postMessage('%1', '*')")
                  .arg(target)
            : QStringLiteral("window.open('%1', '_blank', '%2')")
                  .arg(target, how == QLatin1String("noopener") ? how : QString());
    // Sent at once; its answer is not waited for, the event loop stays blocked.
    m_browser->client()->call(QStringLiteral("Runtime.evaluate"),
                              {{QStringLiteral("expression"), open + QStringLiteral("; 1")}},
                              session);
    QVERIFY(listener.blockUntilConnected(kWaitMs));

    for (const QString& popup : pageTargetsOpenedBy(openerId))
        send(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), popup}});
    send(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), openerId}});
}

// Closed the way its own Exit closes it, the browser ends and records a normal end in the
// profile: its session is kept, and nothing offers to restore a crashed one. The next start
// brings its tabs back.
void TestChromiumPopups::closingKeepsTheSessionForTheNextStart() {
    QVERIFY(m_browser->isRunning());
    // Pages are followed while the blocker is on.
    m_blocker->StartPopupBlocker();
    const QString kept = m_server.origin(QStringLiteral("127.0.0.1")) + QStringLiteral("kept-tab");
    QString session;
    openPage(kept, session);
    QTRY_VERIFY_WITH_TIMEOUT(isTracked(kept, QStringLiteral("Page")), kWaitMs);
    m_browser->closeGracefully();
    QVERIFY(!m_browser->isRunning());
    QFile preferences(m_world.path(QStringLiteral("browser-profile/Default/Preferences")));
    QVERIFY(preferences.open(QIODevice::ReadOnly));
    const QJsonObject profile = QJsonDocument::fromJson(preferences.readAll())
                                    .object()
                                    .value(QLatin1String("profile"))
                                    .toObject();
    QCOMPARE(profile.value(QLatin1String("exit_type")).toString(), QStringLiteral("Normal"));
    QVERIFY(!QDir(m_world.path(QStringLiteral("browser-profile/Default/Sessions")))
                 .entryList(QDir::Files)
                 .isEmpty());
    QVERIFY(QFile::exists(m_world.path(QStringLiteral("closed-by-dorvane"))));

    QCOMPARE(m_browser->start(), BrowserService::StartResult::Started);
    QTRY_VERIFY_WITH_TIMEOUT(hasPageAt(kept), kWaitMs);
    QVERIFY(!QFile::exists(m_world.path(QStringLiteral("closed-by-dorvane"))));
}

QTEST_GUILESS_MAIN(TestChromiumPopups)
#include "tst_chromiumpopups.moc"
