#include "HeadlessBrowser.h"

#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

HeadlessBrowser::HeadlessBrowser(Kind kind, QProcessEnvironment environment)
    : m_kind(kind), m_environment(std::move(environment)) {
    const QString configHome = m_environment.value("XDG_CONFIG_HOME");
    m_profileFolder = kind == Kind::Chromium ? configHome + "/chromium"
                                             : configHome + "/mozilla/firefox/test.profile";
}

QString HeadlessBrowser::program(Kind kind) {
    return QStandardPaths::findExecutable(kind == Kind::Chromium ? "chromium" : "firefox-esr");
}

bool HeadlessBrowser::createProfile() {
    if (m_kind == Kind::Chromium)
        return QDir().mkpath(m_profileFolder);
    return run({"--headless", "-CreateProfile", "test " + m_profileFolder});
}

bool HeadlessBrowser::visit(const QString& url) {
    if (m_kind == Kind::Chromium) {
        QStringList arguments{"--headless=new", "--no-first-run",
                              "--disable-gpu",  "--user-data-dir=" + m_profileFolder,
                              "--dump-dom",     url};
        // Chromium's sandbox refuses to run as root, which CI containers often are.
        if (geteuid() == 0)
            arguments.prepend("--no-sandbox");
        return run(arguments);
    }
    const QString shot = m_environment.value("XDG_RUNTIME_DIR") + "/visit.png";
    return run({"--headless", "--profile", m_profileFolder, "--screenshot", shot, url});
}

bool HeadlessBrowser::run(QStringList arguments) {
    QProcess browser;
    browser.setProcessEnvironment(m_environment);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&browser, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // A slow machine may take long to start a browser; a hung one must not hang the test.
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    browser.start(program(m_kind), arguments);
    if (browser.state() != QProcess::NotRunning)
        loop.exec();
    if (browser.state() != QProcess::NotRunning) {
        browser.kill();
        browser.waitForFinished();
        return false;
    }
    return browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0;
}
