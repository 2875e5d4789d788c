#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "TestWorld.h"
#include "session/InstanceLock.h"

class InstanceLockTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void secondHolderWaitsForRelease();
    void lockHeldByAnotherProcess();
    void unopenableLockFileRunsAsFirst();
};

void InstanceLockTest::secondHolderWaitsForRelease() {
    TestWorld world;
    const QString path = world.runtimeFolder() + "/dorvane.lock";
    InstanceLock first;
    InstanceLock second;

    QVERIFY(first.acquire(path));
    QVERIFY(first.isHeld());
    QVERIFY(!second.acquire(path));
    QVERIFY(!second.isHeld());

    first.release();
    QVERIFY(!first.isHeld());
    QVERIFY(second.acquire(path));
    QVERIFY(second.isHeld());
    QCOMPARE(QFile::permissions(path) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    {
        InstanceLock scoped;
        second.release();
        QVERIFY(scoped.acquire(path));
    }
    QVERIFY(first.acquire(path));
}

void InstanceLockTest::lockHeldByAnotherProcess() {
    const QString flock = QStandardPaths::findExecutable("flock");
    if (flock.isEmpty())
        QSKIP("flock (util-linux) is not installed");
    TestWorld world;
    const QString path = world.runtimeFolder() + "/dorvane.lock";

    QProcess holder;
    // Without forking, the process QProcess knows is the one that holds the lock.
    holder.start(flock, {"--no-fork", "-x", path, "sh", "-c", "echo held; exec sleep 30"});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));

    InstanceLock lock;
    QVERIFY(!lock.acquire(path));

    // The kernel lets go when the holder ends, however it ends.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(lock.acquire(path));
}

void InstanceLockTest::unopenableLockFileRunsAsFirst() {
    TestWorld world;
    InstanceLock lock;
    QVERIFY(lock.acquire(world.path("missing/dorvane.lock")));
    QVERIFY(!lock.isHeld());
}

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "tst_instancelock.moc"
