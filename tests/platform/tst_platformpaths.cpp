#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

#include <functional>

#include "platform/PlatformPaths.h"

class PlatformPathsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void folders_data();
    void folders();
    void programPathIsTheRunningExecutable();
};

void PlatformPathsTest::folders_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    const QStringList home{"HOME=/h"};
    QTest::newRow("program folder from DORVANE_HOME")
        << (home + QStringList{"DORVANE_HOME=/p/", "XDG_CONFIG_HOME=/c"}) << "program"
        << "/p";
    QTest::newRow("program folder below XDG_CONFIG_HOME")
        << (home + QStringList{"XDG_CONFIG_HOME=/c"}) << "program"
        << "/c/dorvane";
    QTest::newRow("relative XDG_CONFIG_HOME is ignored")
        << (home + QStringList{"XDG_CONFIG_HOME=c"}) << "program"
        << "/h/.config/dorvane";
    QTest::newRow("program file") << (home + QStringList{"DORVANE_HOME=/p"}) << "pm.ini"
                                  << "/p/pm.ini";
    QTest::newRow("password file below windir")
        << (home + QStringList{"windir=/w", "XDG_DATA_HOME=/d"}) << "password"
        << "/w/system/log.txt";
    QTest::newRow("password file below XDG_DATA_HOME")
        << (home + QStringList{"XDG_DATA_HOME=/d"}) << "password"
        << "/d/dorvane/system/log.txt";
    QTest::newRow("password file default") << home << "password"
                                           << "/h/.local/share/dorvane/system/log.txt";
    QTest::newRow("runtime folder") << (home + QStringList{"XDG_RUNTIME_DIR=/r"}) << "runtime"
                                    << "/r";
    QTest::newRow("runtime folder falls back to the program folder")
        << (home + QStringList{"XDG_RUNTIME_DIR=r", "DORVANE_HOME=/p"}) << "runtime"
        << "/p";
    QTest::newRow("autostart folder") << (home + QStringList{"XDG_CONFIG_HOME=/c"}) << "autostart"
                                      << "/c/autostart";
    QTest::newRow("cache default") << home << "cache"
                                   << "/h/.cache";
}

void PlatformPathsTest::folders() {
    QFETCH(QStringList, variables);
    QFETCH(QString, folder);
    QFETCH(QString, expected);

    QProcessEnvironment environment;
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    const PlatformPaths paths(environment);
    const QHash<QString, std::function<QString()>> folders{
        {"program", [&] { return paths.programFolder(); }},
        {"pm.ini", [&] { return paths.programFile("pm.ini"); }},
        {"password", [&] { return paths.passwordFile(); }},
        {"runtime", [&] { return paths.runtimeFolder(); }},
        {"autostart", [&] { return paths.autostartFolder(); }},
        {"cache", [&] { return paths.cacheHome(); }},
    };
    QCOMPARE(folders.value(folder)(), expected);
}

void PlatformPathsTest::programPathIsTheRunningExecutable() {
    QCOMPARE(PlatformPaths::programPath(),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

QTEST_GUILESS_MAIN(PlatformPathsTest)
#include "tst_platformpaths.moc"
