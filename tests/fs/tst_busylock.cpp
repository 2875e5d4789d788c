#include <QTemporaryDir>
#include <QtTest>

#include "fs/BusyLock.h"

// Two BusyLock objects open the file apart, so they contend as two processes would.
class BusyLockTest : public QObject {
    Q_OBJECT

  private slots:
    void nestedTakesHoldUntilTheLastRelease() {
        QTemporaryDir folder;
        const QString path = folder.filePath(BusyLock::fileName());
        BusyLock window(path);
        BusyLock other(path);
        QVERIFY(window.take());
        QVERIFY(window.take());
        QVERIFY(!other.take());
        window.release();
        QVERIFY(!other.take());
        window.release();
        QVERIFY(other.take());
        QVERIFY(!window.take());
    }

    void aScopeWithoutALockDoesNothing() { const BusyLock::Scope scope(nullptr); }

    // The lock only informs: a folder where it cannot be made does not stop the work.
    void anUnopenableLockFileCountsAsTaken() {
        BusyLock lock(QStringLiteral("/nonexistent-folder-of-dorvane/") + BusyLock::fileName());
        QVERIFY(lock.take());
        lock.release();
    }
};

QTEST_GUILESS_MAIN(BusyLockTest)
#include "tst_busylock.moc"
