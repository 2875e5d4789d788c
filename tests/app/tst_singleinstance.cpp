#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <cctype>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "RawProcess.h"
#include "TestWorld.h"
#include "desktop/NautilusScripts.h"
#include "fs/NativePath.h"

namespace {

// A path as the delete list's diagnostics show a listed row.
QByteArray listedLine(const QByteArray& path) {
    QString line;
    QDebug(&line) << "listed:" << NativePath::toText(path);
    return line.trimmed().toUtf8();
}

// A local path as Nautilus writes it in an address (every byte but letters, digits and a few
// marks escaped).
QByteArray fileUri(const QByteArray& path) {
    QByteArray uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x80 && std::isalnum(byte) != 0) || QByteArray("-._~/!$&'()*+,:=@").contains(c))
            uri += c;
        else
            uri += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    return uri;
}

}  // namespace

// Two real copies of the program in one temporary world.
class TestSingleInstance : public QObject {
    Q_OBJECT
  private:
    static QString binary() { return qEnvironmentVariable("DORVANE_BINARY"); }

    static QProcessEnvironment environmentOf(const TestWorld& world) {
        QProcessEnvironment environment = world.environment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_LOGGING_RULES",
                           "dorvane.instance.debug=true\ndorvane.deletelist.debug=true");
        // Dialogs are written to standard error instead of waiting for a click.
        environment.insert("DORVANE_TEST_ANSWER", "no");
        return environment;
    }

    // Whether another process holds the lock on the file (which may not exist yet).
    static bool isLockedByOthers(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return taken;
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
        QTest::newRow("a dash path after --") << QStringList{"--", "-odd-name"} << "home/-odd-name";
        QTest::newRow("--help after --") << QStringList{"--", "--help"} << "home/--help";
        QTest::newRow("--help with more") << QStringList{"--help", "x"} << "home/--help x";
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

    void aHostileNameIsListedAsTheOnePathItIs_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a line feed and a parent folder") << QByteArray("invoice.pdf\n..");
        QTest::newRow("a line feed at the end") << QByteArray("name\n");
        QTest::newRow("a carriage return") << QByteArray("a\r..");
        QTest::newRow("a leading dash") << QByteArray("-platform");
        QTest::newRow("quotes") << QByteArray("it's \"quoted\"");
        QTest::newRow("command substitution") << QByteArray("$(touch pwned)");
        QTest::newRow("backticks") << QByteArray("`touch pwned`");
        QTest::newRow("percent signs") << QByteArray("100% %f %%20.txt");
        QTest::newRow("not UTF-8") << QByteArray("a\xff\xc3(.txt");
    }
    void aHostileNameIsListedAsTheOnePathItIs() {
        // The name reaches the running copy's delete list whole, once from a second copy's
        // command line and once through the Nautilus script, and nothing else is listed.
        QFETCH(QByteArray, name);
        TestWorld world;
        const QByteArray folder = QFile::encodeName(world.path("files"));
        QVERIFY(QDir().mkpath(world.path("files")));
        world.writeFile("files/neighbour", "x");
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0 && ::close(fd) == 0);
        // The temporary world cannot remove a name that is not UTF-8 itself.
        const auto removeName = qScopeGuard([&] { ::unlink(path.constData()); });
        NautilusScripts nautilus(world.path("data/nautilus/scripts"));
        const ShellVerb verb{"Permanently delete this file",
                             ShellVerb::Target::Files,
                             {{binary(), false}, {QString(), true}}};
        QVERIFY(nautilus.publish(verb));

        QProcess first;
        QVERIFY(startFirstCopy(world, first));
        QByteArray diagnostics;
        const auto listedCount = [&] {
            diagnostics += first.readAllStandardError();
            return diagnostics.count("listed:");
        };
        QCOMPARE(runWithByteArguments({QFile::encodeName(binary()), name}, environmentOf(world),
                                      world.path("files")),
                 0);
        QVERIFY(QTest::qWaitFor([&] { return listedCount() >= 1; }, 10000));

        QProcessEnvironment environment = environmentOf(world);
        environment.insert("NAUTILUS_SCRIPT_SELECTED_URIS", QString::fromLatin1(fileUri(path)));
        // Once this returns, every copy the script started has handed its path over and ended.
        QCOMPARE(runWithEverythingItStarts({QFile::encodeName(nautilus.scriptPath(verb))},
                                           environment, world.path("files")),
                 0);
        QVERIFY(QTest::qWaitFor([&] { return listedCount() >= 2; }, 10000));
        // A copy is answered only after its path was listed, so the line of any further copy
        // is already waiting to be read.
        first.setReadChannel(QProcess::StandardError);
        first.waitForReadyRead(0);
        QCOMPARE(listedCount(), 2);
        QVERIFY2(diagnostics.count(listedLine(path)) == 2, diagnostics.constData());
        QVERIFY(!QFile::exists(world.path("files/pwned")) && !QFile::exists(world.path("pwned")));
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
        QVERIFY(QTest::qWaitFor(
            [&] { return isLockedByOthers(world.path("runtime/dorvane.lock")); }, 10000));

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
