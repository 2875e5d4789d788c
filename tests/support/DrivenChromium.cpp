#include "DrivenChromium.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QTimer>
#include <memory>

#include "HeadlessBrowser.h"
#include "browser/DevToolsClient.h"
#include "browser/DevToolsPipe.h"

namespace {

// A slow machine may take long to start a browser or load a page; a hung one must not hang
// the test.
constexpr int kStepMs = 60'000;

// Processes events until done() holds or the step's time is up.
bool waitFor(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(kStepMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

}  // namespace

DrivenChromium::DrivenChromium(QString userDataFolder)
    : m_userDataFolder(std::move(userDataFolder)) {}

DrivenChromium::~DrivenChromium() {
    if (m_process.isRunning())
        m_process.terminate(5000);
    delete m_client;
}

bool DrivenChromium::start() {
    QStringList arguments{
        "--headless=new", "--no-first-run",          "--no-default-browser-check",
        "--disable-gpu",  "--remote-debugging-pipe", "--user-data-dir=" + m_userDataFolder,
        "about:blank"};
    // Chromium's sandbox refuses to run as root, which CI containers often are.
    if (geteuid() == 0)
        arguments.prepend("--no-sandbox");
    DevToolsPipe* pipe =
        m_process.start(HeadlessBrowser::program(HeadlessBrowser::Kind::Chromium), arguments);
    if (!pipe)
        return false;
    m_client = new DevToolsClient(pipe);
    QObject::connect(m_client, &DevToolsClient::eventReceived,
                     [this](const QString& method, const QJsonObject&, const QString&) {
                         if (method == QLatin1String("Page.loadEventFired"))
                             m_loaded = true;
                     });
    const std::optional<QJsonObject> targets = call("Target.getTargets", {}, false);
    QString target;
    for (const QJsonValue info : targets.value_or(QJsonObject()).value("targetInfos").toArray())
        if (info["type"].toString() == QLatin1String("page") && target.isEmpty())
            target = info["targetId"].toString();
    const std::optional<QJsonObject> attached =
        call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, false);
    m_session = attached.value_or(QJsonObject()).value("sessionId").toString();
    return !m_session.isEmpty() && call("Page.enable", {}).has_value();
}

std::optional<QJsonObject> DrivenChromium::call(const QString& method, const QJsonObject& params,
                                                bool toPage) {
    // Shared with the callback, which may still come after a step has given up waiting.
    struct Answer {
        bool arrived = false;
        bool ok = false;
        QJsonObject result;
    };
    auto answer = std::make_shared<Answer>();
    m_client->call(method, params, toPage ? m_session : QString(),
                   [answer](const QJsonObject& result, const QJsonObject& error) {
                       answer->arrived = true;
                       answer->ok = error.isEmpty();
                       answer->result = result;
                   });
    if (!waitFor([&] { return answer->arrived; }) || !answer->ok)
        return std::nullopt;
    return answer->result;
}

bool DrivenChromium::loadAfter(const std::function<bool()>& action) {
    m_loaded = false;
    return action() && waitFor([this] { return m_loaded; });
}

bool DrivenChromium::navigate(const QString& url, const QString& transitionType) {
    return loadAfter([&] {
        return call("Page.navigate", {{"url", url}, {"transitionType", transitionType}})
            .has_value();
    });
}

bool DrivenChromium::evaluate(const QString& expression) {
    return call("Runtime.evaluate", {{"expression", expression}}).has_value();
}

bool DrivenChromium::clickAndWait(const QString& elementId) {
    return loadAfter([&] {
        return evaluate(QStringLiteral("document.getElementById('%1').click()").arg(elementId));
    });
}

bool DrivenChromium::type(const QString& elementId, const QString& text) {
    return evaluate(QStringLiteral("document.getElementById('%1').focus()").arg(elementId)) &&
           call("Input.insertText", {{"text", text}}).has_value();
}

bool DrivenChromium::close() {
    if (!m_process.isRunning())
        return true;
    if (m_client && m_client->isConnected())
        m_client->call("Browser.close");
    const QDeadlineTimer deadline(kStepMs);
    if (m_client)
        m_client->waitUntilDisconnected(deadline);
    return m_process.waitForEnd(deadline);
}
