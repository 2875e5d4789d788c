#include "browser/ChromiumBrowserService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "browser/ChromiumPages.h"
#include "browser/ChromiumProcess.h"
#include "browser/DevToolsClient.h"
#include "browser/RunningBrowser.h"
#include "platform/PlatformLog.h"

namespace {

// A browser with many pages may take a few seconds to save them and end.
constexpr int kCloseWaitMs = 10000;
// After that it is asked to end (SIGTERM), which it also handles by saving what it can.
constexpr int kTerminateWaitMs = 3000;

}  // namespace

ChromiumBrowserService::ChromiumBrowserService(QProcessEnvironment environment,
                                               QString dorvaneProfileFolder, QObject* parent)
    : BrowserService(parent),
      m_environment(std::move(environment)),
      m_dorvaneProfileFolder(std::move(dorvaneProfileFolder)),
      m_process(new ChromiumProcess(this)) {}

ChromiumBrowserService::ChromiumBrowserService(ChromiumInstallation installation,
                                               QStringList extraArguments, QObject* parent)
    : BrowserService(parent),
      m_fixed(std::move(installation)),
      m_extraArguments(std::move(extraArguments)),
      m_process(new ChromiumProcess(this)) {}

ChromiumBrowserService::~ChromiumBrowserService() {
    dropConnection();
}

std::optional<ChromiumInstallation> ChromiumBrowserService::installation() const {
    if (m_fixed)
        return m_fixed;
    return ChromiumInstallation::find(m_environment, m_dorvaneProfileFolder);
}

bool ChromiumBrowserService::isRunning() const {
    return m_client && m_client->isConnected();
}

QList<BrowserPageRef> ChromiumBrowserService::windows() const {
    return m_pages ? m_pages->windows() : QList<BrowserPageRef>();
}

void ChromiumBrowserService::setHoldingNewPages(bool hold) {
    m_holding = hold;
    if (m_pages)
        m_pages->setHoldingNewPages(hold);
}

BrowserService::StartResult ChromiumBrowserService::start() {
    if (isRunning()) {
        m_client->call(QStringLiteral("Target.createTarget"),
                       {{QStringLiteral("url"), QStringLiteral("about:blank")},
                        {QStringLiteral("newWindow"), true}});
        return StartResult::Started;
    }
    dropConnection();
    m_process->reap();
    const std::optional<ChromiumInstallation> browser = installation();
    if (!browser)
        return StartResult::NoBrowser;
    m_browserName = browser->name;
    // A second start on a profile in use would only hand the address to the running browser,
    // without the pipe.
    if (RunningBrowser::chromiumRuns(browser->userDataFolder) || m_process->isRunning())
        return StartResult::ProfileInUse;

    QStringList arguments{QStringLiteral("--remote-debugging-pipe"),
                          QStringLiteral("--disable-popup-blocking")};
    if (browser->ownProfile || m_fixed) {
        QDir().mkpath(browser->userDataFolder);
        arguments << QStringLiteral("--user-data-dir=") + browser->userDataFolder
                  << QStringLiteral("--no-first-run")
                  << QStringLiteral("--no-default-browser-check");
    }
    arguments << m_extraArguments;
    // Closed by Dorvane last time: its tabs come back in place of a blank page.
    const bool restoring =
        !m_closedSessionMarker.isEmpty() && QFileInfo::exists(m_closedSessionMarker);
    arguments << (restoring ? QStringLiteral("--restore-last-session")
                            : QStringLiteral("about:blank"));
    DevToolsPipe* pipe = m_process->start(browser->program, arguments);
    if (!pipe)
        return StartResult::Failed;
    if (restoring)
        QFile::remove(m_closedSessionMarker);
    m_client = new DevToolsClient(pipe, this);
    m_pages = new ChromiumPages(*m_client, this);
    m_pages->setHoldingNewPages(m_holding);
    connect(m_pages, &ChromiumPages::WindowRegistered, this, &BrowserService::WindowRegistered);
    connect(m_pages, &ChromiumPages::WindowRevoked, this, &BrowserService::WindowRevoked);
    m_pages->begin();
    return StartResult::Started;
}

void ChromiumBrowserService::closeGracefully() {
    // Pages are no longer followed or held while the browser shuts down.
    delete m_pages;
    m_pages = nullptr;
    if (m_process->isRunning()) {
        const QDeadlineTimer deadline(kCloseWaitMs);
        // The browser's Exit: it saves its session and profile and ends normally. Whatever it
        // still says meanwhile is read and dropped, so that it never waits on a full pipe.
        if (isRunning()) {
            m_client->call(QStringLiteral("Browser.close"));
            m_client->waitUntilDisconnected(deadline);
        }
        if (!m_process->waitForEnd(deadline))
            m_process->terminate(kTerminateWaitMs);
        noteClosedSession();
    }
    dropConnection();
}

void ChromiumBrowserService::noteClosedSession() const {
    if (m_closedSessionMarker.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_closedSessionMarker).path());
    QFile marker(m_closedSessionMarker);
    // Only its presence counts; a failure costs the restore, nothing else.
    if (!marker.open(QIODevice::WriteOnly))
        qCWarning(dorvanePlatformLog)
            << "could not note the browser's close in" << m_closedSessionMarker;
}

void ChromiumBrowserService::dropConnection() {
    delete m_pages;
    delete m_client;
    m_pages = nullptr;
    m_client = nullptr;
}
