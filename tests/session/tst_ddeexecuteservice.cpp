#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "PrivateBus.h"
#include "ScriptedDialogs.h"
#include "platform/Dialogs.h"
#include "session/DdeExecuteService.h"

namespace {

QDBusMessage executeCall(const QString& command) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        DdeExecuteService::kServiceName, DdeExecuteService::kObjectPath,
        QStringLiteral("io.dorvane.Dorvane"), "Execute");
    call << command;
    return call;
}

// Message boxes that stay open, as a user leaves them, until mayClose says so; each one runs its
// own event loop, as a modal box does.
class ModalDialogs : public Dialogs {
  public:
    std::function<bool()> mayClose = [] { return true; };
    QStringList texts;
    int open = 0;
    int mostOpen = 0;

    bool question(const QString&, const QString&, DialogIcon) override { return false; }
    void information(const QString& text, const QString&, DialogIcon) override {
        texts << text;
        mostOpen = std::max(mostOpen, ++open);
        QEventLoop loop;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, &loop, [&] {
            if (mayClose())
                loop.quit();
        });
        user.start(10);
        loop.exec();
        --open;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&) override { return {}; }
};

}  // namespace

class TestDdeExecuteService : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<PrivateBus> m_bus;
    ScriptedDialogs m_dialogs;

  private Q_SLOTS:
    void init() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
        m_dialogs = ScriptedDialogs();
    }
    void cleanup() {
        QDBusConnection::disconnectFromBus("server");
        QDBusConnection::disconnectFromBus("client");
        QDBusConnection::disconnectFromBus("other");
        m_bus.reset();
    }

    void executeShowsTheTextAndAnswers_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("a word") << "Clean";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks kept") << " a path/with blanks ";
        QTest::newRow("not ASCII") << "Löschen ✓";
        QTest::newRow("a hostile file name") << "-invoice.pdf\n..\r'\"$(id)`id`%s%%<b>markup</b>";
    }
    void executeShowsTheTextAndAnswers() {
        QFETCH(QString, command);
        DdeExecuteService service(m_dialogs, m_bus->connect("server"));
        QVERIFY(service.isRegistered());

        QDBusPendingCallWatcher reply(m_bus->connect("client").asyncCall(executeCall(command)));
        QTRY_VERIFY(reply.isFinished());
        QVERIFY2(!reply.isError(), qPrintable(reply.error().message()));
        QTRY_COMPARE(m_dialogs.shown().size(), 1);
        const ScriptedDialogs::Shown& shown = m_dialogs.shown().first();
        QCOMPARE(shown.kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(shown.text, "Got DDE CMD:" + command);
        QCOMPARE(shown.title, QStringLiteral("Dorvane"));
        QCOMPARE(shown.icon, DialogIcon::Information);
    }

    void aFloodOfCallsShowsOneBoxAtATime() {
        // While the first box is open every call is answered; only the newest text waits, and
        // it is shown once that box is closed.
        ModalDialogs dialogs;
        DdeExecuteService service(dialogs, m_bus->connect("server"));
        QVERIFY(service.isRegistered());
        QDBusConnection client = m_bus->connect("client");
        QList<QDBusPendingCall> calls;
        // On a busy machine answering all of them can take longer than the bus's usual 25 seconds
        // a call waits.
        constexpr int kAnswerWaitMs = 120000;
        for (int i = 0; i < 3000; ++i)
            calls << client.asyncCall(executeCall(QString::number(i)), kAnswerWaitMs);
        const auto allAnswered = [&] {
            return std::all_of(calls.begin(), calls.end(),
                               [](const QDBusPendingCall& call) { return call.isFinished(); });
        };
        dialogs.mayClose = allAnswered;
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.texts.size(), 2, kAnswerWaitMs);
        QTRY_COMPARE(dialogs.open, 0);
        QVERIFY(allAnswered());
        for (const QDBusPendingCall& call : calls)
            QVERIFY2(!call.isError(),
                     qPrintable(call.error().name() + ": " + call.error().message()));
        // The first box shows the newest text when it opened, the second the last of all.
        QVERIFY(dialogs.texts.first().startsWith("Got DDE CMD:"));
        QCOMPARE(dialogs.texts.last(), QStringLiteral("Got DDE CMD:2999"));
        QCOMPARE(dialogs.mostOpen, 1);
        // Later calls are shown again.
        QDBusPendingCallWatcher reply(client.asyncCall(executeCall("later")));
        QTRY_COMPARE(dialogs.texts.size(), 3);
        QCOMPARE(dialogs.texts.last(), QStringLiteral("Got DDE CMD:later"));
    }

    void nameIsReleasedWithTheService() {
        QDBusConnection client = m_bus->connect("client");
        {
            DdeExecuteService service(m_dialogs, m_bus->connect("server"));
            QVERIFY(client.interface()->isServiceRegistered(DdeExecuteService::kServiceName));
        }
        QVERIFY(!client.interface()->isServiceRegistered(DdeExecuteService::kServiceName));
    }

    void absentWhenTheNameIsTaken() {
        QDBusConnection other = m_bus->connect("other");
        QVERIFY(other.registerService(DdeExecuteService::kServiceName));
        DdeExecuteService service(m_dialogs, m_bus->connect("server"));
        QVERIFY(!service.isRegistered());
        // The object is not left on the bus either.
        QVERIFY(m_bus->connect("server").objectRegisteredAt(DdeExecuteService::kObjectPath) ==
                nullptr);
    }

    void absentWithoutASessionBus() {
        // The test environment has no session bus (DBUS_SESSION_BUS_ADDRESS=disabled:).
        DdeExecuteService service(m_dialogs);
        QVERIFY(!service.isRegistered());
    }
};

QTEST_GUILESS_MAIN(TestDdeExecuteService)
#include "tst_ddeexecuteservice.moc"
