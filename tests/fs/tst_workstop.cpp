#include <QTimer>
#include <QtTest>

#include "PendingEvents.h"
#include "fs/WorkStop.h"

// How a close reaches long work, and what waits for the work to stop.
class TestWorkStop : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void outsideWorkTheActionRunsAtOnce() {
        WorkStop stop;
        bool ran = false;
        stop.request();
        stop.afterWork([&] { ran = true; });
        QVERIFY(ran);
    }

    // A loop over files as the program runs one: events are let through between the passes of
    // each file, and the stop is looked at before the next file. A close handled in the first
    // pump finishes that file; what waits for the work runs only once the loop has returned to
    // the event loop, although the loop let events through again meanwhile.
    void insideWorkTheActionWaitsForTheEventLoop() {
        WorkStop stop;
        QStringList events;
        QTimer::singleShot(0, &stop, [&] {
            QVERIFY(stop.isInsideWork());
            stop.request();
            stop.afterWork([&] { events << "after work"; });
            events << "close";
        });
        for (int file = 0; file < 3 && !stop.isRequested(); ++file) {
            for (int pass = 0; pass < 3; ++pass)
                stop.letEventsThrough();
            events << QStringLiteral("file %1 done").arg(file);
        }
        events << "work returned";
        QCOMPARE(events, QStringList({"close", "file 0 done", "work returned"}));
        QTRY_COMPARE(events.size(), 4);
        QCOMPARE(events.last(), QStringLiteral("after work"));
        QVERIFY(letPendingEventsRun());
        QCOMPARE(events.count("after work"), 1);
    }
};

QTEST_GUILESS_MAIN(TestWorkStop)
#include "tst_workstop.moc"
