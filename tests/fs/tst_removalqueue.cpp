#include <QDir>
#include <QFile>
#include <QtTest>

#include "TestWorld.h"
#include "fs/RemovalQueue.h"

// Queued removals are all carried out, whether the queue fills, is flushed or goes; companions
// go only with their path, and a link is removed itself, never what it points to.
class RemovalQueueTest : public QObject {
    Q_OBJECT

  private slots:
    void removesEveryQueuedPathAndItsCompanions_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("flushByHand");
        QTest::newRow("a few, flushed") << 3 << true;
        QTest::newRow("a few, when the queue goes") << 3 << false;
        QTest::newRow("more than fill the queue twice")
            << int(2 * RemovalQueue::kFlushAt + 7) << true;
    }

    void removesEveryQueuedPathAndItsCompanions() {
        QFETCH(int, files);
        QFETCH(bool, flushByHand);
        TestWorld world;
        for (int i = 0; i < files; ++i) {
            world.writeFile(QString("cache/%1_0").arg(i), "entry");
            world.writeFile(QString("cache/%1_1").arg(i), "stream");
        }
        // Companions of a path that is not there stay.
        world.writeFile("cache/missing_1", "stream");
        world.writeFile("stays.txt", "mine");
        {
            RemovalQueue queue;
            for (int i = 0; i < files; ++i)
                queue.add(QFile::encodeName(world.path(QString("cache/%1_0").arg(i))),
                          {QFile::encodeName(world.path(QString("cache/%1_1").arg(i)))});
            queue.add(QFile::encodeName(world.path("cache/missing_0")),
                      {QFile::encodeName(world.path("cache/missing_1"))});
            if (flushByHand) {
                const qsizetype removedNow = queue.flush();
                QVERIFY(removedNow <= files);
                QVERIFY(queue.isEmpty());
                QCOMPARE(QDir(world.path("cache")).entryList(QDir::Files),
                         QStringList{"missing_1"});
            }
        }
        QCOMPARE(QDir(world.path("cache")).entryList(QDir::Files), QStringList{"missing_1"});
        QCOMPARE(world.readFile("stays.txt"), QByteArray("mine"));
    }

    // The check runs just before the removal: a file that changed since it was queued stays,
    // with its companions.
    void aFailedCheckLeavesTheRemovalUndone() {
        TestWorld world;
        world.writeFile("cache/changed_0", "another address now");
        world.writeFile("cache/changed_1", "stream");
        world.writeFile("cache/same_0", "the address");
        RemovalQueue queue;
        const auto holds = [&](const QString& name, const QByteArray& content) {
            return [&world, name, content] { return world.readFile(name) == content; };
        };
        queue.add(QFile::encodeName(world.path("cache/changed_0")),
                  {QFile::encodeName(world.path("cache/changed_1"))},
                  holds("cache/changed_0", "the address"));
        queue.add(QFile::encodeName(world.path("cache/same_0")), {},
                  holds("cache/same_0", "the address"));
        QCOMPARE(queue.flush(), 1);
        QCOMPARE(QDir(world.path("cache")).entryList(QDir::Files),
                 (QStringList{"changed_0", "changed_1"}));
    }

    void aLinkIsRemovedNotFollowed() {
        TestWorld world;
        world.writeFile("elsewhere/precious.txt", "keep me");
        world.writeFile("cache/x", "");
        QVERIFY(QFile::link(world.path("elsewhere/precious.txt"), world.path("cache/link_0")));
        RemovalQueue queue;
        queue.add(QFile::encodeName(world.path("cache/link_0")));
        QCOMPARE(queue.flush(), 1);
        QVERIFY(!QFileInfo(world.path("cache/link_0")).isSymLink());
        QCOMPARE(world.readFile("elsewhere/precious.txt"), QByteArray("keep me"));
    }
};

QTEST_GUILESS_MAIN(RemovalQueueTest)
#include "tst_removalqueue.moc"
