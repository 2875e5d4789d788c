#include <QDir>
#include <QProcess>
#include <QTest>

#include "TestWorld.h"

namespace {

QString binary() {
    return qEnvironmentVariable("DORVANE_BINARY");
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const TestWorld& world, const QStringList& arguments, bool withDisplay) {
    QProcessEnvironment environment = world.environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    if (withDisplay)
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(world.path("home"));
    program.start(binary(), arguments);
    Run result;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return result;
    }
    result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.out = program.readAllStandardOutput();
    result.err = program.readAllStandardError();
    return result;
}

}  // namespace

// The window program's own command line: the two forms that print and end, and a start where
// no display can show the window.
class TestGuiCommandLine : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(binary()), "DORVANE_BINARY is not set"); }

    void printsAndEnds_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("help") << "--help" << QByteArray("Usage: dorvane [PATH]");
        QTest::newRow("version") << "--version" << QByteArray("GPL-3.0-or-later");
    }
    // Without a display, and without a window, a lock, a settings file or a listing.
    void printsAndEnds() {
        QFETCH(QString, argument);
        QFETCH(QByteArray, printed);
        TestWorld world;
        const Run result = run(world, {argument}, false);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(printed), result.out.constData());
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        QVERIFY(QDir(world.path("runtime")).isEmpty());
        QVERIFY(!QFile::exists(world.path("program/pm.ini")));
    }

    void noDisplayIsOneClearLine() {
        TestWorld world;
        const Run result = run(world, {}, false);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("dorvane: there is no display"), result.err.constData());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(!QFile::exists(world.path("program/pm.ini")));
    }
};

QTEST_GUILESS_MAIN(TestGuiCommandLine)
#include "tst_guicommandline.moc"
