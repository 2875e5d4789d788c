#include <QAction>
#include <QApplication>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "PendingEvents.h"
#include "PrivateBus.h"
#include "WindowFixture.h"
#include "session/CommandChannel.h"
#include "session/DdeExecuteService.h"

namespace {

const QByteArray kMinimalPmIni =
    "[Clean]\r\nPopupSecurity0=False\r\nPopupSecurity1=True\r\n"
    "PopupSecurity2=False\r\nBlockingRule0=True\r\n"
    "BlockingRule1=False\r\nAddToWhiteList=False\r\n"
    "AddToBlackList=True\r\n";

const QString kCleanQuestion = QStringLiteral(
    "You are about to clean all your privacy related files.\r\nPlease ensure that all instances "
    "of Internet Explorer, Media Player and other applications are closed.\r\nPress Yes to "
    "continue?");

// Hands text over as a later copy does, from a thread of its own so that this one can go on
// taking it; true when the running copy acknowledged it.
bool handOver(const QString& socketPath, const QString& text) {
    std::atomic<bool> done = false;
    bool acknowledged = false;
    std::thread copy([&] {
        acknowledged = CommandClient::send(socketPath, text, 5000);
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 20000);
    copy.join();
    return finished && acknowledged;
}

QStringList listedFiles(const WindowFixture& fixture) {
    auto* grid = fixture.find<QTableWidget>("msfgFileToDelete");
    QStringList files;
    for (int row = 0; row < grid->rowCount(); ++row)
        files << grid->item(row, 1)->text();
    return files;
}

bool anyWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

}  // namespace

// A window behind a password: nothing of it is seen and nothing is done for the user until the
// login has succeeded.
class TestLoginGate : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<PrivateBus> m_bus;

    // Calls Execute as another program on the bus would; the reply's error name, empty on
    // success.
    QString execute(const QString& text) {
        QDBusConnection client = m_bus->connect(QStringLiteral("client"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            DdeExecuteService::kServiceName, DdeExecuteService::kObjectPath,
            QStringLiteral("io.dorvane.Dorvane"), QStringLiteral("Execute"));
        call << text;
        QDBusPendingCall pending = client.asyncCall(call);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 20000))
            return QStringLiteral("no answer");
        return pending.isError() ? pending.error().name() : QString();
    }

  private Q_SLOTS:
    void initTestCase() {
        // The window answers on the session bus; this process's session bus is a private one.
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_bus.reset();
    }

    void handedPathsWaitForTheLogin_data() {
        QTest::addColumn<bool>("loginSucceeds");
        QTest::newRow("listed after the login") << true;
        QTest::newRow("dropped when the login is cancelled") << false;
    }
    void handedPathsWaitForTheLogin() {
        QFETCH(bool, loginSucceeds);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        QVERIFY(PasswordStore(fixture.world.paths().passwordFile()).save("secret", nullptr));
        fixture.loginSucceeds = loginSucceeds;
        const QString own = fixture.world.path("drive/started with.txt");
        const QString handed = fixture.world.path("drive/handed over.txt");
        MainWindow& window = fixture.start();
        window.runCommandLineStep(own);

        bool checkedDuringLogin = false;
        fixture.duringLogin = [&] {
            QVERIFY(handOver(fixture.instance.socketPath(), handed));
            QVERIFY(handOver(fixture.instance.socketPath(), QString()));  // asks for the window
            QCOMPARE(execute("Clean"), QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
            for (const char* entry : {"mnuShow", "mnuCleanNow", "mnuCleanMyComputer",
                                      "mnuSecurelyDeleteFiles", "mnuOpenProtectedBrowser"})
                fixture.find<QAction>(entry)->trigger();
            QVERIFY(letPendingEventsRun());
            QVERIFY(!anyWindowShown());
            QVERIFY(listedFiles(fixture).isEmpty());
            QCOMPARE(window.frontPanel(), WindowPanel::Welcome);
            QVERIFY(fixture.dialogs.shown().isEmpty());
            QCOMPARE(fixture.browser.starts, 0);
            checkedDuringLogin = true;
        };
        QCOMPARE(window.finalShow(), loginSucceeds);
        QVERIFY(checkedDuringLogin);

        if (!loginSucceeds) {
            QVERIFY(!anyWindowShown());
            QVERIFY(listedFiles(fixture).isEmpty());
            QVERIFY(fixture.dialogs.shown().isEmpty());
            return;
        }
        QVERIFY(window.isVisible());
        QCOMPARE(listedFiles(fixture), (QStringList{own, handed}));
        QCOMPARE(window.frontPanel(), WindowPanel::SecureDelete);
        // Once in, the window answers on the bus and its tray menu works.
        QCOMPARE(execute("Clean"), QString());
        QVERIFY(QTest::qWaitFor([&] { return !fixture.dialogs.shown().isEmpty(); }));
        QCOMPARE(fixture.dialogs.texts(), QStringList{"Got DDE CMD:Clean"});
        QVERIFY(fixture.find<QAction>("mnuShow")->isEnabled());
        QVERIFY(handOver(fixture.instance.socketPath(), own + "2"));
        QCOMPARE(listedFiles(fixture).size(), 3);
    }

    // Whoever reaches the socket before the login cannot fill the memory: so many paths and so
    // much text are held, the rest is refused, and the user is told once, after the login.
    void pathsHeldForTheLoginAreBounded() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        QVERIFY(PasswordStore(fixture.world.paths().passwordFile()).save("secret", nullptr));
        MainWindow& window = fixture.start();
        const QString folder = fixture.world.path("drive/");
        fixture.duringLogin = [&] {
            // Larger alone than all the text that is held.
            window.ParseCommand(QString(HeldPaths::kMostBytes / qsizetype(sizeof(QChar)) + 1, 'a'));
            for (qsizetype i = 0; i < HeldPaths::kMostPaths + 2; ++i)
                window.ParseCommand(folder + QString::number(i));
            QVERIFY(fixture.dialogs.shown().isEmpty());
        };
        QVERIFY(window.finalShow());
        const QStringList listed = listedFiles(fixture);
        QCOMPARE(listed.size(), HeldPaths::kMostPaths);
        QCOMPARE(listed.first(), folder + "0");
        QCOMPARE(listed.last(), folder + QString::number(HeldPaths::kMostPaths - 1));
        QCOMPARE(fixture.dialogs.texts(),
                 QStringList{"3 of the paths handed over before the login were not listed: no "
                             "more than 10000 paths (16 MiB of text) are held until then. Hand "
                             "them over again."});
        // Once in, a path is listed as it comes.
        window.ParseCommand(folder + "after");
        QCOMPARE(listedFiles(fixture).size(), HeldPaths::kMostPaths + 1);
    }

    void cleanAtStartUpWaitsForTheLogin_data() {
        QTest::addColumn<bool>("loginSucceeds");
        QTest::newRow("runs after the login") << true;
        QTest::newRow("never runs when the login is cancelled") << false;
    }
    void cleanAtStartUpWaitsForTheLogin() {
        QFETCH(bool, loginSucceeds);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni + "CleanOnStartup=1\r\n");
        QVERIFY(PasswordStore(fixture.world.paths().passwordFile()).save("secret", nullptr));
        fixture.loginSucceeds = loginSucceeds;
        MainWindow& window = fixture.start();
        QVERIFY(fixture.dialogs.shown().isEmpty());
        QCOMPARE(window.finalShow(), loginSucceeds);
        // The run's first question is answered No: it is enough to see that it was asked.
        QCOMPARE(fixture.dialogs.texts(),
                 loginSucceeds ? QStringList{kCleanQuestion} : QStringList{});
    }
};

QTEST_MAIN(TestLoginGate)
#include "tst_logingate.moc"
