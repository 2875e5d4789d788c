#include <fcntl.h>
#include <unistd.h>
#include <QSignalSpy>
#include <QTest>

#include "browser/DevToolsClient.h"
#include "browser/DevToolsPipe.h"

namespace {

// The browser's side of the two pipes, played by the test.
struct Browser {
    int toUs[2];
    int fromUs[2];
    DevToolsPipe* pipe = nullptr;

    Browser() {
        if (pipe2(toUs, O_CLOEXEC) != 0 || pipe2(fromUs, O_CLOEXEC) != 0)
            qFatal("no pipes");
        pipe = new DevToolsPipe(toUs[0], fromUs[1]);
        fcntl(fromUs[0], F_SETFL, O_NONBLOCK);
    }
    ~Browser() {
        delete pipe;
        ::close(toUs[1]);
        ::close(fromUs[0]);
    }
    void write(const QByteArray& bytes) const {
        QCOMPARE(::write(toUs[1], bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    }
    // Whatever has arrived from us so far.
    QByteArray read() const {
        QByteArray all;
        char chunk[65536];
        ssize_t got;
        while ((got = ::read(fromUs[0], chunk, sizeof chunk)) > 0)
            all.append(chunk, got);
        return all;
    }
};

}  // namespace

class TestDevToolsPipe : public QObject {
    Q_OBJECT
  private slots:
    void messagesEndAtZeroBytes();
    void largeMessageGoesOutWhole();
    void endOfPipeDisconnects();
    void sendingToAGoneBrowserDisconnects();
    void answersReachTheirCallbacks();
};

void TestDevToolsPipe::messagesEndAtZeroBytes() {
    Browser browser;
    QSignalSpy received(browser.pipe, &DevToolsPipe::messageReceived);
    browser.write(QByteArray("{\"a\":1}\0{\"b\":", 13));
    QTRY_COMPARE(received.count(), 1);
    browser.write(QByteArray("2}\0\0", 4));
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(received[0][0].toByteArray(), QByteArray("{\"a\":1}"));
    QCOMPARE(received[1][0].toByteArray(), QByteArray("{\"b\":2}"));
    QCOMPARE(received[2][0].toByteArray(), QByteArray());
}

void TestDevToolsPipe::largeMessageGoesOutWhole() {
    Browser browser;
    // Far more than a pipe holds: the rest waits until the other side reads.
    const QByteArray big(3 * 1024 * 1024, 'x');
    browser.pipe->send(big);
    browser.pipe->send("{}");
    QByteArray arrived;
    QTRY_VERIFY((arrived += browser.read()).size() == big.size() + 4);
    QCOMPARE(arrived, big + '\0' + "{}" + '\0');
}

void TestDevToolsPipe::endOfPipeDisconnects() {
    Browser browser;
    QSignalSpy received(browser.pipe, &DevToolsPipe::messageReceived);
    QSignalSpy disconnected(browser.pipe, &DevToolsPipe::disconnected);
    browser.write(QByteArray("{}\0{\"cut", 8));
    ::close(browser.toUs[1]);
    browser.toUs[1] = -1;
    QTRY_COMPARE(disconnected.count(), 1);
    QCOMPARE(received.count(), 1);
    QVERIFY(!browser.pipe->isOpen());
    browser.pipe->send("{}");  // goes nowhere, harms nothing
}

void TestDevToolsPipe::sendingToAGoneBrowserDisconnects() {
    Browser browser;
    QSignalSpy disconnected(browser.pipe, &DevToolsPipe::disconnected);
    ::close(browser.fromUs[0]);
    browser.fromUs[0] = -1;
    // Must neither end the program nor block.
    browser.pipe->send("{}");
    QTRY_COMPARE(disconnected.count(), 1);
    QVERIFY(!browser.pipe->isOpen());
}

void TestDevToolsPipe::answersReachTheirCallbacks() {
    Browser browser;
    DevToolsClient client(browser.pipe);
    browser.pipe = nullptr;  // the client owns it now
    QJsonObject result, error;
    int answered = 0;
    const int id =
        client.call("Target.getTargets", {}, "S1", [&](const QJsonObject& r, const QJsonObject& e) {
            result = r;
            error = e;
            ++answered;
        });
    QByteArray sent;
    QTRY_VERIFY((sent += browser.read()).endsWith('\0'));
    QCOMPARE(sent, QByteArray("{\"id\":") + QByteArray::number(id) +
                       ",\"method\":\"Target.getTargets\",\"sessionId\":\"S1\"}" + '\0');

    QSignalSpy events(&client, &DevToolsClient::eventReceived);
    browser.write(QByteArray("{\"method\":\"Page.loadEventFired\",\"params\":{\"t\":1},"
                             "\"sessionId\":\"S1\"}") +
                  '\0' + "{\"id\":" + QByteArray::number(id) + ",\"error\":{\"code\":-32000}}" +
                  '\0');
    QTRY_COMPARE(answered, 1);
    QCOMPARE(error.value("code").toInt(), -32000);
    QVERIFY(result.isEmpty());
    QCOMPARE(events.count(), 1);
    QCOMPARE(events[0][0].toString(), QString("Page.loadEventFired"));
    QCOMPARE(events[0][2].toString(), QString("S1"));
}

QTEST_GUILESS_MAIN(TestDevToolsPipe)
#include "tst_devtoolspipe.moc"
