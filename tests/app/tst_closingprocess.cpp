#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <csignal>

#include "TestWorld.h"

namespace {

constexpr int kFiles = 300;
constexpr int kFileSize = 512 * 1024;

QString binary() {
    return qEnvironmentVariable("DORVANE_BINARY");
}

QByteArray contentOf(int file) {
    return QByteArray(kFileSize, char('a' + file % 26));
}

QString fileName(int file) {
    return QStringLiteral("%1.dat").arg(file, 3, 10, QLatin1Char('0'));
}

// Alive and still holding its descriptors. An ending process drops its whole descriptor table
// before it becomes a zombie, so between the two it is neither; its standard error, open to the
// end, tells a process that let its lock go early from one that is ending.
bool holdsDescriptors(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd <= 0 || line.mid(nameEnd + 2, 1) == "Z")
        return false;
    return QFile::exists(QStringLiteral("/proc/%1/fd/2").arg(pid));
}

bool lockIsFree(const QString& lockPath) {
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

// The real program ended by a termination signal while it destroys files: it finishes the file
// under way, touches no other, saves its settings and ends with status 0, and gives up its lock
// only as the process ends.
class TestClosingProcess : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(binary()), "DORVANE_BINARY is not set"); }

    // The clean at start-up sweeps the files: the signal comes before the event loop has even
    // started, which must not lose the end of the program.
    void terminatedDuringTheCleanAtStartUp() {
        TestWorld world;
        world.writeFile("program/pm.ini", "[Clean]\r\nCleanOnStartup=1\r\n");
        world.writeFile("program/SearchPattern.txt", "*.dat\r\n");
        for (int i = 0; i < kFiles; ++i)
            world.writeFile("drive/files/" + fileName(i), contentOf(i));
        const QDir folder(world.path("drive/files"));

        QProcess program;
        QProcessEnvironment environment = world.environment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DORVANE_TEST_ANSWER", "yes");
        program.setProcessEnvironment(environment);
        program.start(binary(), {});
        QVERIFY(program.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return folder.entryList(QDir::Files).size() < kFiles - 3; },
                                120000));
        ::kill(pid_t(program.processId()), SIGTERM);
        // Under their own names: a file under a temporary name is overwritten already, and its
        // name goes with the rest of its batch.
        const qsizetype leftAtSignal =
            folder.entryList({QStringLiteral("*.dat")}, QDir::Files).size();

        // No event of the test runs meanwhile, so the ended program stays a zombie until
        // waitForFinished reaps it: a lock found free while it is still alive is a fault.
        const QString lockPath = world.path("runtime/dorvane.lock");
        bool freedEarly = false;
        QElapsedTimer waited;
        waited.start();
        while (!program.waitForFinished(20) && waited.elapsed() < 60000) {
            if (lockIsFree(lockPath) && holdsDescriptors(program.processId()))
                freedEarly = true;
        }
        const QByteArray output = program.readAllStandardError();
        QCOMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!freedEarly);
        QVERIFY(lockIsFree(lockPath));

        // The handler notes the signal at once and the work looks at it before each file: the
        // file under way goes, and at most the one it was at when the files were counted.
        const QStringList left = folder.entryList(QDir::Files);
        QVERIFY2(left.size() >= leftAtSignal - 2,
                 qPrintable(QStringLiteral("%1 left at the signal, %2 at the end")
                                .arg(leftAtSignal)
                                .arg(left.size())));
        for (const QString& name : left) {
            const int file = name.left(3).toInt();
            QCOMPARE(name, fileName(file));  // no temporary name left behind
            QVERIFY2(world.readFile("drive/files/" + name) == contentOf(file), qPrintable(name));
        }
        // The run did not get to its end: no offer to restart. The settings were saved by the
        // closing.
        QVERIFY2(output.contains("dialog: Dorvane: You are about to clean"), output.constData());
        QVERIFY2(!output.contains("Press Yes to reboot now!"), output.constData());
        const QByteArray pmIni = world.readFile("program/pm.ini");
        QVERIFY2(pmIni.contains("\r\nCleanOnStartup=1\r\n") &&
                     pmIni.contains("\r\nStartOnStartup=0\r\n") &&
                     pmIni.contains("\r\nPopupStatus="),
                 pmIni.constData());
    }
};

QTEST_GUILESS_MAIN(TestClosingProcess)
#include "tst_closingprocess.moc"
