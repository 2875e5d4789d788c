#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QTest>

#include "TestWorld.h"
#include "browser/ChromiumBrowserService.h"

namespace {

// An executable stand-in that must never actually be started by these tests.
void addProgram(const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    QFile file(folder + '/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 1\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

class TestChromiumBrowser : public QObject {
    Q_OBJECT
  private slots:
    void findsTheBrowser_data();
    void findsTheBrowser();
    void startRefusesWithoutBrowserOrOnAProfileInUse();
};

void TestChromiumBrowser::findsTheBrowser_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("ownProfile");

    QTest::newRow("none") << QStringList() << "" << false;
    QTest::newRow("chromium first")
        << QStringList{"google-chrome", "chromium"} << "chromium" << false;
    QTest::newRow("chrome on a profile of ours")
        << QStringList{"google-chrome-stable"} << "google-chrome-stable" << true;
}

void TestChromiumBrowser::findsTheBrowser() {
    QFETCH(QStringList, installed);
    QFETCH(QString, program);
    QFETCH(bool, ownProfile);
    TestWorld world;
    const QString bin = world.path("bin");
    for (const QString& name : installed)
        addProgram(bin, name);
    QProcessEnvironment environment = world.environment();
    environment.insert("PATH", bin);
    environment.remove("CHROME_CONFIG_HOME");
    const QString ours = world.path("data/dorvane/browser-profile");
    const std::optional<ChromiumInstallation> found = ChromiumInstallation::find(environment, ours);
    QCOMPARE(found.has_value(), !program.isEmpty());
    if (!found)
        return;
    QCOMPARE(found->program, bin + '/' + program);
    QCOMPARE(found->ownProfile, ownProfile);
    QCOMPARE(found->userDataFolder, ownProfile ? ours : world.configHome() + "/chromium");
}

void TestChromiumBrowser::startRefusesWithoutBrowserOrOnAProfileInUse() {
    TestWorld world;
    QProcessEnvironment environment = world.environment();
    environment.insert("PATH", world.path("bin"));
    environment.remove("CHROME_CONFIG_HOME");
    ChromiumBrowserService browser(environment, world.path("profile"));
    QCOMPARE(browser.start(), BrowserService::StartResult::NoBrowser);

    // Chromium already runs on the user's profile: starting it again would only hand over.
    addProgram(world.path("bin"), "chromium");
    const QString profile = world.configHome() + "/chromium";
    QDir().mkpath(profile);
    QVERIFY(QFile::link(QHostInfo::localHostName() + '-' + QString::number(getpid()),
                        profile + "/SingletonLock"));
    QCOMPARE(browser.start(), BrowserService::StartResult::ProfileInUse);
    QCOMPARE(browser.browserName(), QString("Chromium"));
    QVERIFY(!browser.isRunning());
    QVERIFY(browser.windows().isEmpty());
}

QTEST_GUILESS_MAIN(TestChromiumBrowser)
#include "tst_chromiumbrowser.moc"
