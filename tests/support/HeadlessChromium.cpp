#include "HeadlessChromium.h"

#include <unistd.h>

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

HeadlessChromium::HeadlessChromium(QProcessEnvironment environment, QString userDataFolder)
    : m_environment(std::move(environment)), m_userDataFolder(std::move(userDataFolder)) {}

QString HeadlessChromium::program() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

bool HeadlessChromium::visit(const QString& url) {
    QStringList arguments{"--headless=new", "--no-first-run",
                          "--disable-gpu",  "--user-data-dir=" + m_userDataFolder,
                          "--dump-dom",     url};
    // Chromium's sandbox refuses to run as root, which CI containers often are.
    if (geteuid() == 0)
        arguments.prepend("--no-sandbox");
    QProcess browser;
    browser.setProcessEnvironment(m_environment);
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    QEventLoop loop;
    QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&browser, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // A slow machine may take long to start a browser; a hung one must not hang the test.
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    browser.start(program(), arguments);
    if (browser.state() != QProcess::NotRunning)
        loop.exec();
    if (browser.state() != QProcess::NotRunning) {
        browser.kill();
        browser.waitForFinished();
        return false;
    }
    m_output = QString::fromUtf8(browser.readAllStandardOutput());
    return browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0;
}
