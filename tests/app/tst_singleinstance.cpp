#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "TestWorld.h"

// Two real copies of the program in one temporary world.
class TestSingleInstance : public QObject {
    Q_OBJECT
  private:
    static QString binary() { return qEnvironmentVariable("DORVANE_BINARY"); }

    static QProcessEnvironment environmentOf(const TestWorld& world) {
        QProcessEnvironment environment = world.environment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_LOGGING_RULES", "dorvane.instance.debug=true");
        // Dialogs are written to standard error instead of waiting for a click.
        environment.insert("DORVANE_TEST_ANSWER", "no");
        return environment;
    }

    // Starts the first copy and waits until it takes command lines.
    static bool startFirstCopy(const TestWorld& world, QProcess& first) {
        world.writeFile("program/pm.ini", "");
        first.setProcessEnvironment(environmentOf(world));
        first.start(binary(), {});
        return QTest::qWaitFor([&] { return QFile::exists(world.path("runtime/dorvane.socket")); },
                               30000);
    }

    static bool runSecondCopy(const TestWorld& world, const QStringList& arguments,
                              QByteArray* output = nullptr) {
        QProcess second;
        second.setProcessEnvironment(environmentOf(world));
        second.setWorkingDirectory(world.path("home"));
        second.start(binary(), arguments);
        const bool ended = second.waitForFinished(30000);
        if (output)
            *output = second.readAllStandardOutput() + second.readAllStandardError();
        return ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    static void stop(QProcess& process) {
        process.kill();
        process.waitForFinished(10000);
    }

  private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(binary()), "DORVANE_BINARY is not set"); }

    void commandLineIsForwarded_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("received");
        QTest::newRow("a path with blanks, unquoted")
            << QStringList{"/home/user/My", "Files/a", "b.txt"} << "/home/user/My Files/a b.txt";
        QTest::newRow("a relative path that starts with a dash")
            << QStringList{"-platform", "x"} << "home/-platform x";
        QTest::newRow("no command line") << QStringList{} << "";
    }
    void commandLineIsForwarded() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, received);
        TestWorld world;
        if (QDir::isRelativePath(received) && !received.isEmpty())
            received = world.path(received);
        QProcess first;
        QVERIFY(startFirstCopy(world, first));
        QByteArray output;
        QVERIFY(runSecondCopy(world, arguments, &output));
        QVERIFY(!output.contains("dialog:"));
        QByteArray diagnostics;
        QVERIFY(QTest::qWaitFor(
            [&] {
                diagnostics += first.readAllStandardError();
                return diagnostics.contains("command line received: \"" + received.toUtf8() + "\"");
            },
            10000));
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    void copiesStartedTogetherAllArrive() {
        // A file manager starts one copy per chosen file at the same moment. The copy that wins
        // the lock takes its own path; the two others hand theirs over.
        TestWorld world;
        world.writeFile("program/pm.ini", "");
        QList<QProcess*> copies;
        for (const char* path : {"/a/one.txt", "/a/two.txt", "/a/three.txt"}) {
            auto* copy = new QProcess(this);
            copy->setProcessEnvironment(environmentOf(world));
            copy->start(binary(), {path});
            copies << copy;
        }
        QByteArray diagnostics;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (QProcess* copy : copies)
                    diagnostics += copy->readAllStandardError();
                return diagnostics.count("command line received: \"/a/") == 2;
            },
            30000));
        for (QProcess* copy : copies)
            stop(*copy);
    }

    // Nobody takes the command line within the wait: the copy says so, and only that.
    void lockHeldByAnotherProcessMakesEveryStartASecondCopy() {
        TestWorld world;
        QProcess holder;
        holder.start("flock", {"-x", world.path("runtime/dorvane.lock"), "sleep", "60"});
        QVERIFY(holder.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(world.path("runtime/dorvane.lock")); },
                                10000));
        QTest::qWait(200);

        QByteArray output;
        QVERIFY(runSecondCopy(world, {"/home/user/a.txt"}, &output));
        QVERIFY(!output.contains("received"));
        QCOMPARE(output.count("dialog:"), 1);
        QVERIFY2(
            output.contains("dialog: Dorvane: Dorvane is already running but does not answer.\n"),
            output.constData());
        QVERIFY(!QFile::exists(world.programFile("pm.ini")));
        QVERIFY(!QFile::exists(world.path("runtime/dorvane.socket")));
        stop(holder);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
