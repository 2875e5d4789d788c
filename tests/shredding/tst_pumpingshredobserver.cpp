#include <QFile>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "Fakes.h"
#include "TestWorld.h"
#include "shredding/FileShredder.h"
#include "shredding/PumpingShredObserver.h"

namespace {

// Hands every long step on unchanged and records how many bytes each covers.
class StepRecorder : public ShredObserver {
  public:
    void passDone(int, PassKind, bool synced) override { allSynced = allSynced && synced; }
    bool runLongStep(std::int64_t bytes, const std::function<bool()>& step) override {
        sizes << bytes;
        return step();
    }
    QList<std::int64_t> sizes;
    bool allSynced = true;
};

}  // namespace

// A pass over a large file takes seconds, and removing it a good part of one; the window (and a
// browser waiting for a pop-up decision) is served meanwhile, not only between passes.
class tst_PumpingShredObserver : public QObject {
    Q_OBJECT
  private slots:
    void everyLongStepIsHandedOverWithItsLength_data();
    void everyLongStepIsHandedOverWithItsLength();
    void largeStepServesTheWindowMeanwhile_data();
    void largeStepServesTheWindowMeanwhile();
};

void tst_PumpingShredObserver::everyLongStepIsHandedOverWithItsLength_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("passBytes");
    QTest::newRow("shorter than one pass grows to one") << qint64(10) << qint64(2844);
    QTest::newRow("two megabytes") << qint64(2 << 20) << qint64(2 << 20);
}

void tst_PumpingShredObserver::everyLongStepIsHandedOverWithItsLength() {
    QFETCH(qint64, size);
    QFETCH(qint64, passBytes);
    TestWorld world;
    world.writeFile(QStringLiteral("drive/file.bin"), QByteArray(size, 'x'));
    RecordingStatus status;
    StepRecorder recorder;
    const ShredResult result =
        FileShredder(status, &recorder).shred(world.path(QStringLiteral("drive/file.bin")));
    QVERIFY(result.overwritten);
    QVERIFY(result.removed);
    QVERIFY(recorder.allSynced);
    // Fifteen passes, then the removal of the file as long as it was.
    QCOMPARE(recorder.sizes, QList<std::int64_t>(15, passBytes) << size);
}

void tst_PumpingShredObserver::largeStepServesTheWindowMeanwhile_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("servedMeanwhile");
    QTest::newRow("a megabyte or more: on a helper thread") << qint64(1 << 20) << true;
    QTest::newRow("less: in place") << qint64((1 << 20) - 1) << false;
}

// The pass waits for an event of the window's thread: served meanwhile, it sees it; run in
// place, it runs on the window's thread itself and must not wait.
void tst_PumpingShredObserver::largeStepServesTheWindowMeanwhile() {
    QFETCH(qint64, bytes);
    QFETCH(bool, servedMeanwhile);
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> served = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { served = true; });
    EventPump pump([] {});
    PumpingShredObserver observer(pump);
    bool ranInPlace = false;
    const bool answer = observer.runLongStep(bytes, [&] {
        ranInPlace = std::this_thread::get_id() == windowThread;
        if (ranInPlace)
            return true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!served && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return bool(served);
    });
    QVERIFY(answer);
    QCOMPARE(ranInPlace, !servedMeanwhile);
}

QTEST_GUILESS_MAIN(tst_PumpingShredObserver)
#include "tst_pumpingshredobserver.moc"
