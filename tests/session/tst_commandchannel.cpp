#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QtTest>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <future>

#include "TestWorld.h"
#include "session/CommandChannel.h"

using namespace std::chrono_literals;

namespace {

// Runs work on a thread of its own while this thread's event loop serves the server, the way a
// second copy talks to the running one. Should the client hang, closing the server frees it.
template <typename Work>
auto onClientThread(CommandServer& server, Work work) {
    auto result = std::async(std::launch::async, work);
    QElapsedTimer waited;
    waited.start();
    while (result.wait_for(0ms) != std::future_status::ready && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (result.wait_for(0ms) != std::future_status::ready)
        server.close();
    return result.get();
}

// Writes the pieces one by one with pauses between them, then returns whatever the server
// answers before it hangs up.
QByteArray sendRaw(const QString& socketPath, const QList<QByteArray>& pieces) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(10000))
        return "not connected";
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        socket.waitForBytesWritten(10000);
        QThread::msleep(20);
    }
    while (socket.waitForReadyRead(10000)) {
    }
    return socket.readAll();
}

QByteArray frame(const QByteArray& payload) {
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

}  // namespace

class CommandChannelTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void textArrivesWholeBeforeAcknowledgement_data();
    void textArrivesWholeBeforeAcknowledgement();
    void rawFrames_data();
    void rawFrames();
    void noServerAnswersFalse();
    void listenerThatStartsLateIsWaitedFor();
    void connectionBrokenBeforeAcknowledgement();
    void clientGoneBeforeAcknowledgement();
    void replacesStaleSocketOwnerOnly();
    void failedAcceptKeepsServing_data();
    void failedAcceptKeepsServing();
    void idleConnectionIsDropped();

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<CommandServer> m_server;
    QString m_socketPath;
    QStringList m_received;
    std::atomic<bool> m_handlerDone{false};
};

void CommandChannelTest::init() {
    m_world = std::make_unique<TestWorld>();
    m_socketPath = m_world->runtimeFolder() + "/dorvane.socket";
    m_server = std::make_unique<CommandServer>();
    m_received.clear();
    m_handlerDone = false;
    connect(m_server.get(), &CommandServer::commandReceived, this, [this](const QString& text) {
        m_received << text;
        // A real handler lets events through and takes its time; the answer must wait for it.
        QCoreApplication::processEvents();
        QThread::msleep(50);
        m_handlerDone = true;
    });
    QVERIFY(m_server->listen(m_socketPath));
}

void CommandChannelTest::cleanup() {
    m_server.reset();
    m_world.reset();
}

void CommandChannelTest::textArrivesWholeBeforeAcknowledgement_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("path with blanks") << "/home/u/My Documents/a  b.txt ";
    QTest::newRow("empty text") << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/tmp/Grüße/файл ✓.txt");
    QTest::newRow("the longest text taken")
        << QString(qsizetype(CommandServer::kLargestMessage), 'p');
}

void CommandChannelTest::textArrivesWholeBeforeAcknowledgement() {
    QFETCH(QString, text);
    const auto [sent, handledFirst] = onClientThread(*m_server, [&] {
        const bool result = CommandClient::send(m_socketPath, text);
        return std::pair{result, m_handlerDone.load()};
    });
    QVERIFY(sent);
    QVERIFY(handledFirst);
    QCOMPARE(m_received, QStringList{text});
}

void CommandChannelTest::rawFrames_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("received");
    QTest::newRow("zero-length frame emits nothing")
        << QList<QByteArray>{frame("")} << QByteArray("\x06") << QStringList();
    QTest::newRow("single zero byte is the empty text")
        << QList<QByteArray>{frame(QByteArray(1, '\0'))} << QByteArray("\x06") << QStringList{""};
    const QByteArray whole = frame("/a b");
    QTest::newRow("frame in pieces, header split")
        << QList<QByteArray>{whole.left(2), whole.mid(2, 3), whole.mid(5)} << QByteArray("\x06")
        << QStringList{"/a b"};
    QTest::newRow("one byte over the longest is dropped")
        << QList<QByteArray>{frame(QByteArray(CommandServer::kLargestMessage + 1, 'p'))}
        << QByteArray() << QStringList();
    QTest::newRow("absurd length is dropped") << QList<QByteArray>{QByteArray("\xff\xff\xff\xff"
                                                                              "abc")}
                                              << QByteArray() << QStringList();
}

void CommandChannelTest::rawFrames() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, received);
    QCOMPARE(onClientThread(*m_server, [&] { return sendRaw(m_socketPath, pieces); }), answer);
    QCOMPARE(m_received, received);
}

void CommandChannelTest::noServerAnswersFalse() {
    m_server->close();
    QVERIFY(!QFileInfo::exists(m_socketPath));
    QVERIFY(!CommandClient::send(m_socketPath, "/x"));
    QVERIFY(!CommandClient::send(m_world->path("nowhere/dorvane.socket"), "/x"));
    QVERIFY(m_received.isEmpty());
}

void CommandChannelTest::listenerThatStartsLateIsWaitedFor() {
    m_server->close();
    QVERIFY(!onClientThread(*m_server, [&] { return CommandClient::send(m_socketPath, "/x", 0); }));
    auto late = std::async(std::launch::async,
                           [&] { return CommandClient::send(m_socketPath, "/late", 60000); });
    // The client has nothing to wait on but the time: its polling for a listener is what is
    // tested, so the listener comes a fixed while after the client began.
    QTest::qWait(200);
    QVERIFY(m_server->listen(m_socketPath));
    QElapsedTimer waited;
    waited.start();
    while (late.wait_for(0ms) != std::future_status::ready && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QVERIFY(late.get());
    QCOMPARE(m_received, QStringList{"/late"});
}

void CommandChannelTest::connectionBrokenBeforeAcknowledgement() {
    connect(m_server.get(), &CommandServer::commandReceived, m_server.get(), &CommandServer::close);
    QVERIFY(!onClientThread(*m_server, [&] { return CommandClient::send(m_socketPath, "/x"); }));
    QCOMPARE(m_received, QStringList{"/x"});
    QVERIFY(!m_server->isListening());
}

void CommandChannelTest::clientGoneBeforeAcknowledgement() {
    // The answer then goes to a closed socket; the server must live on and serve the next copy.
    onClientThread(*m_server, [&] {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        socket.waitForConnected(10000);
        socket.write(frame("/gone"));
        socket.waitForBytesWritten(10000);
        socket.abort();
        return true;
    });
    QTRY_COMPARE(m_received, QStringList{"/gone"});
    // The server has let go of the gone client.
    QTRY_VERIFY(m_server->findChildren<QLocalSocket*>().isEmpty());
    QVERIFY(onClientThread(*m_server, [&] { return CommandClient::send(m_socketPath, "/next"); }));
    QCOMPARE(m_received, (QStringList{"/gone", "/next"}));
}

void CommandChannelTest::replacesStaleSocketOwnerOnly() {
    m_server->close();
    m_world->writeFile("runtime/dorvane.socket", "left by a crashed copy");
    QVERIFY(m_server->listen(m_socketPath));
    QVERIFY(m_server->isListening());

    const QFileInfo socket(m_socketPath);
    QCOMPARE(socket.ownerId(), ::getuid());
    QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(onClientThread(*m_server, [&] { return CommandClient::send(m_socketPath, "/y"); }));
    QCOMPARE(m_received, QStringList{"/y"});
}

// A connection the server could not take (no descriptor left, say), or a listening socket that
// broke: the server serves the next copy all the same. Waiting in the backlog, the first copy
// is served too when only descriptors were short.
void CommandChannelTest::failedAcceptKeepsServing_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("firstServed");
    QTest::newRow("no descriptor left") << EMFILE << true;
    QTest::newRow("none left in the system") << ENFILE << true;
    QTest::newRow("no memory") << ENOMEM << true;
    QTest::newRow("the listening socket broke") << EBADF << false;
}

void CommandChannelTest::failedAcceptKeepsServing() {
    QFETCH(int, error);
    QFETCH(bool, firstServed);
    int failures = 1;
    m_server->setAccept([&](int listeningFd) {
        if (failures > 0) {
            --failures;
            errno = error;
            return -1;
        }
        return ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    });
    const bool first = onClientThread(
        *m_server, [&] { return CommandClient::send(m_socketPath, "/first", 10000); });
    QCOMPARE(failures, 0);
    QCOMPARE(first, firstServed);
    QVERIFY(m_server->isListening());
    QVERIFY(onClientThread(*m_server,
                           [&] { return CommandClient::send(m_socketPath, "/second", 10000); }));
    QCOMPARE(m_received, firstServed ? QStringList({"/first", "/second"}) : QStringList{"/second"});
}

// A copy that connects and then says nothing (or not all) is dropped after the idle time-out;
// the next copy is served.
void CommandChannelTest::idleConnectionIsDropped() {
    m_server->setIdleTimeout(200);
    const QByteArray whole = frame("/never whole");
    QCOMPARE(onClientThread(*m_server, [&] { return sendRaw(m_socketPath, {whole.left(6)}); }),
             QByteArray());
    QVERIFY(m_received.isEmpty());
    QVERIFY(onClientThread(*m_server, [&] { return CommandClient::send(m_socketPath, "/next"); }));
    QCOMPARE(m_received, QStringList{"/next"});
}

QTEST_GUILESS_MAIN(CommandChannelTest)
#include "tst_commandchannel.moc"
