#include <QSignalSpy>
#include <QtTest>

#include <csignal>

#include "session/TerminationSignals.h"

// kill, a logout without a session manager and Ctrl+C reach the event loop instead of ending
// the process.
class TestTerminationSignals : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void signalArrivesOnTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalArrivesOnTheEventLoop() {
        QFETCH(int, signal);
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        {
            TerminationSignals termination;
            QVERIFY(termination.isActive());
            QVERIFY(!TerminationSignals().isActive());  // one at a time
            QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
            ::raise(signal);
            ::raise(signal);
            QVERIFY(spy.isEmpty());  // nothing happens inside the handler
            QTRY_COMPARE(spy.size(), 2);
            QCOMPARE(spy[0][0].toInt(), signal);
        }
        struct sigaction after {};
        ::sigaction(signal, nullptr, &after);
        QVERIFY(after.sa_handler == before.sa_handler);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
