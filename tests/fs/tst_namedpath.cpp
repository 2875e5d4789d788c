#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "fs/NamedPath.h"

// A named path made whole names the very entry the user named: the link itself, not its target.
class TestNamedPath : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void madeWholeWithoutFollowingTheLastComponent_data() {
        QTest::addColumn<QString>("named");     // below the temporary folder
        QTest::addColumn<QString>("expected");  // below the temporary folder; "/": the root
        QTest::newRow("a file") << "real/file"
                                << "real/file";
        QTest::newRow("a link") << "link"
                                << "link";
        QTest::newRow("a link, with a slash") << "link/"
                                              << "link";
        QTest::newRow("a link, with slashes and dots") << "link//./"
                                                       << "link";
        QTest::newRow("dots on the way") << "./real/./file/."
                                         << "real/file";
        QTest::newRow("up from a real folder") << "real/sub/../file"
                                               << "real/file";
        // ".." after a link is the link target's parent, as the kernel takes it.
        QTest::newRow("up from a link") << "link/../elsewhere"
                                        << "real/elsewhere";
        QTest::newRow("up to nothing there") << "none/../file"
                                             << "none/../file";
    }
    void madeWholeWithoutFollowingTheLastComponent() {
        QFETCH(QString, named);
        QFETCH(QString, expected);
        QTemporaryDir world;
        const QString top = QDir(world.path()).canonicalPath();
        QVERIFY(QDir().mkpath(top + "/real/sub"));
        QVERIFY(QFile::link(top + "/real/sub", top + "/link"));
        const QByteArray working = QFile::encodeName(top);
        QCOMPARE(NamedPath::whole(QFile::encodeName(named), working),
                 QFile::encodeName(top + '/' + expected));
        QCOMPARE(NamedPath::whole(QFile::encodeName(top + '/' + named), "/elsewhere"),
                 QFile::encodeName(top + '/' + expected));
    }

    void theWorkingFolderAndTheRoot_data() {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QByteArray>("working");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray("/w") << QByteArray();
        QTest::newRow("dot") << QByteArray(".") << QByteArray("/w/f") << QByteArray("/w/f");
        QTest::newRow("dot slash") << QByteArray("./") << QByteArray("/w") << QByteArray("/w");
        QTest::newRow("the root") << QByteArray("/") << QByteArray("/w") << QByteArray("/");
        QTest::newRow("dots at the root")
            << QByteArray("/./.") << QByteArray("/w") << QByteArray("/");
        QTest::newRow("up from the root")
            << QByteArray("/..") << QByteArray("/w") << QByteArray("/");
    }
    void theWorkingFolderAndTheRoot() {
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, working);
        QFETCH(QByteArray, expected);
        QCOMPARE(NamedPath::whole(named, working), expected);
    }
};

QTEST_GUILESS_MAIN(TestNamedPath)
#include "tst_namedpath.moc"
