#include "browser/ChromiumPages.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include "browser/DevToolsClient.h"

namespace {

const QString kPage = QStringLiteral("page");
// How long a blocked page may take to be closed through its first request before it is
// closed anyway.
constexpr int kSafetyCloseMs = 2000;
// Window requests that never became a page (the browser refused them) are forgotten beyond
// this many per page.
constexpr int kKeptWindowOpens = 32;

// The browser's own pages (settings, new tab, its menus) are not windows of the user's.
bool isBrowserOwnAddress(const QString& url) {
    return url.startsWith(QLatin1String("chrome://")) ||
           url.startsWith(QLatin1String("chrome-untrusted://")) ||
           url.startsWith(QLatin1String("devtools://"));
}

QString str(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

}  // namespace

ChromiumPages::ChromiumPages(DevToolsClient& client, QObject* parent)
    : QObject(parent), m_client(client) {
    connect(&m_client, &DevToolsClient::eventReceived, this, &ChromiumPages::onEvent);
    connect(&m_client, &DevToolsClient::disconnected, this, &ChromiumPages::onDisconnected);
}

ChromiumPages::~ChromiumPages() = default;

void ChromiumPages::begin() {
    m_begun = true;
    m_client.call(QStringLiteral("Target.setDiscoverTargets"),
                  {{QStringLiteral("discover"), true}});
    if (m_holding)
        attachToNewPages(true);
    m_client.call(QStringLiteral("Browser.setDownloadBehavior"),
                  {{QStringLiteral("behavior"), QStringLiteral("default")},
                   {QStringLiteral("eventsEnabled"), true}});
}

void ChromiumPages::setHoldingNewPages(bool hold) {
    if (hold == m_holding)
        return;
    m_holding = hold;
    if (m_begun)
        attachToNewPages(hold);
}

// Attached with auto-attach, the browser holds every new page until we let it go, even one
// that is not said to wait for us: while the blocker is off, nothing is attached at all, so
// browsing never waits for this program. Turning it off detaches the pages it attached; the
// list of pages keeps following them through discovery.
void ChromiumPages::attachToNewPages(bool attach) {
    m_client.call(QStringLiteral("Target.setAutoAttach"),
                  {{QStringLiteral("autoAttach"), attach},
                   {QStringLiteral("waitForDebuggerOnStart"), attach},
                   {QStringLiteral("flatten"), true}});
}

QList<BrowserPageRef> ChromiumPages::windows() const {
    QList<BrowserPageRef> pages;
    for (const QString& id : m_order) {
        const Target& target = m_targets[id];
        if (target.listed)
            pages << target.page;
    }
    return pages;
}

void ChromiumPages::onEvent(const QString& method, const QJsonObject& params,
                            const QString& sessionId) {
    if (method == QLatin1String("Target.targetCreated"))
        onTargetInfo(params.value(QLatin1String("targetInfo")).toObject(), true);
    else if (method == QLatin1String("Target.targetInfoChanged"))
        onTargetInfo(params.value(QLatin1String("targetInfo")).toObject(), false);
    else if (method == QLatin1String("Target.targetDestroyed"))
        onTargetDestroyed(str(params, "targetId"));
    else if (method == QLatin1String("Target.attachedToTarget"))
        onAttached(params, sessionId);
    else if (method == QLatin1String("Target.detachedFromTarget"))
        onDetached(str(params, "sessionId"));
    else if (method == QLatin1String("Browser.downloadWillBegin"))
        onDownload(params);
    else if (method == QLatin1String("Fetch.requestPaused"))
        onRequestPaused(sessionId, params);
    else if (m_frameSessions.contains(sessionId))
        onFrameEvent(sessionId, method, params);
    else if (Target* target = targetOfSession(sessionId))
        onPageEvent(*target, method, params);
}

ChromiumPages::Target* ChromiumPages::targetOfSession(const QString& sessionId) {
    if (sessionId.isEmpty())
        return nullptr;
    auto found = m_targets.find(m_sessionTargets.value(sessionId));
    return found == m_targets.end() ? nullptr : &*found;
}

void ChromiumPages::onTargetInfo(const QJsonObject& info, bool created) {
    const QString id = str(info, "targetId");
    if (id.isEmpty())
        return;
    auto found = m_targets.find(id);
    if (found == m_targets.end()) {
        if (!created && str(info, "type") != kPage)
            return;
        Target target;
        target.id = id;
        target.page = std::make_shared<BrowserPage>(m_nextHandle++);
        found = m_targets.insert(id, target);
        m_order << id;
    }
    Target& target = *found;
    const QString oldTitle = target.title;
    // Once a page, the browser's menus report themselves as pages while it shuts down; the
    // type seen first is the one that counts.
    if (target.type.isEmpty())
        target.type = str(info, "type");
    target.url = str(info, "url");
    target.title = str(info, "title");
    target.page->setLocation(target.url, target.title);
    updateListed(target);
    if (!created && target.listed && target.title != oldTitle)
        emit target.page->TitleChange(target.title);
}

void ChromiumPages::updateListed(Target& target) {
    const bool listed = target.type == kPage && !isBrowserOwnAddress(target.url);
    if (listed == target.listed)
        return;
    target.listed = listed;
    if (listed)
        emit WindowRegistered(0);
    else
        emit WindowRevoked(0);
}

void ChromiumPages::onTargetDestroyed(const QString& targetId) {
    m_frameTargets.remove(targetId);
    auto found = m_targets.find(targetId);
    if (found == m_targets.end())
        return;
    const Target target = *found;
    if (target.listed) {
        bool cancel = false;
        emit target.page->WindowClosing(false, cancel);
    }
    m_targets.remove(targetId);
    m_order.removeOne(targetId);
    m_sessionTargets.remove(target.sessionId);
    m_blockingSessions.remove(target.sessionId);
    if (target.listed)
        emit WindowRevoked(0);
}

void ChromiumPages::onAttached(const QJsonObject& params, const QString& parentSessionId) {
    m_attachTime.start();
    const QString sessionId = str(params, "sessionId");
    const QJsonObject info = params.value(QLatin1String("targetInfo")).toObject();
    const QString targetId = str(info, "targetId");
    // While nothing is held nothing is attached by us: an attach is another client's (a test,
    // the developer tools), except a page held just before holding was turned off.
    if (!m_holding) {
        if (params.value(QLatin1String("waitingForDebugger")).toBool())
            resume(sessionId);
        return;
    }
    if (!parentSessionId.isEmpty()) {
        onFrameAttached(sessionId, targetId, parentSessionId);
        return;
    }
    if (str(info, "type") != kPage || !m_targets.contains(targetId)) {
        resume(sessionId);
        return;
    }
    // Another client of the browser (a test, the developer tools) may attach to a page we
    // already follow: that session is theirs.
    if (!m_targets[targetId].sessionId.isEmpty())
        return;
    m_targets[targetId].sessionId = sessionId;
    m_sessionTargets.insert(sessionId, targetId);
    // A held page with opener access answers this only once it runs: never wait for it.
    m_client.call(QStringLiteral("Page.enable"), {}, sessionId);
    followFrames(sessionId);
    // Pages that were open before the blocker was turned on are attached too, running: they
    // were opened long ago and are no new windows.
    if (!params.value(QLatin1String("waitingForDebugger")).toBool()) {
        resume(sessionId);
        return;
    }
    decide(targetId, info);
}

// Frames of other sites run in processes of their own and report their window requests on
// sessions of their own: they are followed so that a pop-up opened by one of them is matched
// to its request like any other. Each is held only until it has been told to report them.
void ChromiumPages::followFrames(const QString& sessionId) {
    m_client.call(QStringLiteral("Target.setAutoAttach"),
                  {{QStringLiteral("autoAttach"), true},
                   {QStringLiteral("waitForDebuggerOnStart"), true},
                   {QStringLiteral("flatten"), true}},
                  sessionId);
}

void ChromiumPages::onFrameAttached(const QString& sessionId, const QString& targetId,
                                    const QString& parentSessionId) {
    QString pageId = m_sessionTargets.value(parentSessionId);
    if (pageId.isEmpty())
        pageId = m_frameSessions.value(parentSessionId);
    if (!pageId.isEmpty()) {
        m_frameSessions.insert(sessionId, pageId);
        m_frameTargets.insert(targetId, pageId);
        m_client.call(QStringLiteral("Page.enable"), {}, sessionId);
        followFrames(sessionId);
    }
    resume(sessionId);
}

void ChromiumPages::decide(const QString& targetId, const QJsonObject& info) {
    const QString sessionId = m_targets[targetId].sessionId;
    // A window opened by a frame of another site names that frame as its opener.
    const QString openerId = m_frameTargets.value(str(info, "openerId"), str(info, "openerId"));
    auto opener = m_targets.find(openerId);
    if (!m_holding || openerId.isEmpty() || opener == m_targets.end()) {
        resume(sessionId);
        emit newPageDecided(targetId, false, m_attachTime.nsecsElapsed());
        return;
    }
    // The page itself has no address yet: what it will load is known from the newest request
    // of its opener that no page has taken yet (older ones may have been refused by the browser).
    QString url;
    for (auto request = opener->windowOpens.rbegin(); request != opener->windowOpens.rend();
         ++request) {
        if (!request->used) {
            url = request->url;
            break;
        }
    }
    const BrowserPageRef openerPage = opener->page;
    BrowserPageRef newPage = m_targets[targetId].page;
    bool cancel = false;
    emit openerPage->NewWindow2(newPage, cancel);

    opener = m_targets.find(openerId);
    if (opener != m_targets.end()) {
        for (auto request = opener->windowOpens.rbegin(); request != opener->windowOpens.rend();
             ++request) {
            if (!request->used) {
                request->used = true;
                break;
            }
        }
        refreshOpeningStatus(*opener);
    }
    if (!m_targets.contains(targetId))
        return;
    if (!cancel) {
        resume(sessionId);
        emit newPageDecided(targetId, false, m_attachTime.nsecsElapsed());
    } else if (!info.value(QLatin1String("canAccessOpener")).toBool()) {
        // Its loading is held by the browser itself: closing it stops it at once.
        closeTarget(targetId);
        emit newPageDecided(targetId, true, m_attachTime.nsecsElapsed());
    } else {
        blockWithOpenerAccess(targetId, url);
    }
}

// A held page that can reach its opener must not be closed while held: the opener would stay
// frozen for good. It is let run with scripts off and every request failed, and closed on its
// first request.
void ChromiumPages::blockWithOpenerAccess(const QString& targetId, const QString& url) {
    const QString sessionId = m_targets[targetId].sessionId;
    m_blockingSessions.insert(sessionId, targetId);
    auto answers = std::make_shared<int>(0);
    QElapsedTimer since = m_attachTime;
    QPointer<ChromiumPages> self(this);
    const auto afterSetUp = [this, self, answers, sessionId, targetId, url, since](
                                const QJsonObject&, const QJsonObject&) {
        if (!self || ++*answers < 2)
            return;
        const bool web = url.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
                         url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
        m_client.call(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, sessionId,
                      [this, self, web, targetId](const QJsonObject&, const QJsonObject&) {
                          if (self && !web)
                              closeTarget(targetId);
                      });
        emit newPageDecided(targetId, true, since.nsecsElapsed());
    };
    m_client.call(QStringLiteral("Fetch.enable"),
                  {{QStringLiteral("patterns"),
                    QJsonArray{QJsonObject{{QStringLiteral("urlPattern"), QStringLiteral("*")}}}}},
                  sessionId, afterSetUp);
    m_client.call(QStringLiteral("Emulation.setScriptExecutionDisabled"),
                  {{QStringLiteral("value"), true}}, sessionId, afterSetUp);
    QTimer::singleShot(kSafetyCloseMs, this, [this, targetId] {
        if (m_targets.contains(targetId))
            closeTarget(targetId);
    });
}

void ChromiumPages::onRequestPaused(const QString& sessionId, const QJsonObject& params) {
    const QString requestId = str(params, "requestId");
    const QString targetId = m_blockingSessions.value(sessionId);
    if (targetId.isEmpty()) {
        m_client.call(QStringLiteral("Fetch.continueRequest"),
                      {{QStringLiteral("requestId"), requestId}}, sessionId);
        return;
    }
    m_client.call(QStringLiteral("Fetch.failRequest"),
                  {{QStringLiteral("requestId"), requestId},
                   {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}},
                  sessionId);
    closeTarget(targetId);
}

void ChromiumPages::resume(const QString& sessionId) {
    m_client.call(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, sessionId);
}

void ChromiumPages::closeTarget(const QString& targetId) {
    m_client.call(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId}});
}

void ChromiumPages::onWindowOpen(Target& opener, const QJsonObject& params) {
    WindowOpen request;
    request.url = str(params, "url");
    request.userGesture = params.value(QLatin1String("userGesture")).toBool();
    opener.windowOpens << request;
    while (opener.windowOpens.size() > kKeptWindowOpens)
        opener.windowOpens.removeFirst();
    refreshOpeningStatus(opener);
}

void ChromiumPages::refreshOpeningStatus(Target& opener) {
    bool unrequested = false;
    for (auto request = opener.windowOpens.rbegin(); request != opener.windowOpens.rend();
         ++request) {
        if (!request->used) {
            unrequested = !request->userGesture;
            break;
        }
    }
    opener.page->setOpeningUnrequestedWindow(unrequested);
}

void ChromiumPages::onPageEvent(Target& target, const QString& method, const QJsonObject& params) {
    BrowserPage* page = target.page.get();
    const BrowserPageRef keep = target.page;
    const bool mainFrame = str(params, "frameId") == target.id;
    if (method == QLatin1String("Page.windowOpen")) {
        onWindowOpen(target, params);
    } else if (method == QLatin1String("Page.frameRequestedNavigation")) {
        if (!mainFrame || str(params, "disposition") != QLatin1String("currentTab"))
            return;
        QVariant url = str(params, "url"), flags = 0, frameName = QString(), postData, headers;
        bool cancel = false;
        emit page->BeforeNavigate2(page, url, flags, frameName, postData, headers, cancel);
    } else if (method == QLatin1String("Page.frameNavigated")) {
        const QJsonObject frame = params.value(QLatin1String("frame")).toObject();
        if (frame.contains(QLatin1String("parentId")))
            return;
        bool cancel = false;
        if (frame.contains(QLatin1String("unreachableUrl"))) {
            QVariant url = str(frame, "unreachableUrl"), frameName = QString(), status = 0;
            emit page->NavigateError(page, url, frameName, status, cancel);
            return;
        }
        target.url = str(frame, "url");
        page->setLocation(target.url, target.title);
        QVariant url = target.url;
        emit page->NavigateComplete2(page, url);
    } else if (method == QLatin1String("Page.domContentEventFired")) {
        refreshInfo(target.id);
    } else if (method == QLatin1String("Page.loadEventFired")) {
        QVariant url = target.url;
        emit page->DocumentComplete(page, url);
        refreshInfo(target.id, true);
    } else if (method == QLatin1String("Page.frameStartedLoading") && mainFrame) {
        emit page->DownloadBegin();
        emit page->ProgressChange(0, 100);
    } else if (method == QLatin1String("Page.frameStoppedLoading") && mainFrame) {
        emit page->ProgressChange(100, 100);
        emit page->DownloadComplete();
    }
}

void ChromiumPages::onDownload(const QJsonObject& params) {
    auto found = m_targets.find(str(params, "frameId"));
    if (found == m_targets.end())
        return;
    const BrowserPageRef page = found->page;
    bool cancel = false;
    emit page->FileDownload(cancel);
    if (cancel)
        m_client.call(QStringLiteral("Browser.cancelDownload"),
                      {{QStringLiteral("guid"), str(params, "guid")}});
}

void ChromiumPages::onDisconnected() {
    bool hadListed = false;
    for (const Target& target : std::as_const(m_targets))
        hadListed = hadListed || target.listed;
    m_targets.clear();
    m_order.clear();
    m_sessionTargets.clear();
    m_blockingSessions.clear();
    m_frameSessions.clear();
    m_frameTargets.clear();
    if (hadListed)
        emit WindowRevoked(0);
}

void ChromiumPages::onDetached(const QString& sessionId) {
    m_frameSessions.remove(sessionId);
    if (Target* target = targetOfSession(sessionId))
        target->sessionId.clear();
    m_sessionTargets.remove(sessionId);
    m_blockingSessions.remove(sessionId);
}

// The browser does not always tell when a page's title changes; it is asked once the page's
// document is there and once it has loaded. Even then, on a busy machine, the browser may not
// yet have taken the title the page set and answers with the address: once loaded, the title is
// then read from the page's document itself.
void ChromiumPages::refreshInfo(const QString& targetId, bool thenReadTitle) {
    QPointer<ChromiumPages> self(this);
    m_client.call(
        QStringLiteral("Target.getTargetInfo"), {{QStringLiteral("targetId"), targetId}}, {},
        [this, self, targetId, thenReadTitle](const QJsonObject& result, const QJsonObject&) {
            const QJsonObject info = result.value(QLatin1String("targetInfo")).toObject();
            if (!self || !m_targets.contains(targetId) || info.isEmpty())
                return;
            onTargetInfo(info, false);
            if (thenReadTitle)
                readDocumentTitle(targetId);
        });
}

void ChromiumPages::readDocumentTitle(const QString& targetId) {
    const QString sessionId = m_targets.value(targetId).sessionId;
    if (sessionId.isEmpty())
        return;
    QPointer<ChromiumPages> self(this);
    m_client.call(
        QStringLiteral("Runtime.evaluate"),
        {{QStringLiteral("expression"), QStringLiteral("document.title")},
         {QStringLiteral("returnByValue"), true}},
        sessionId, [this, self, targetId](const QJsonObject& result, const QJsonObject& error) {
            if (!self || !error.isEmpty())
                return;
            const QJsonValue value =
                result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
            const auto found = m_targets.find(targetId);
            // An empty title leaves the browser's own (the address) in place.
            if (found == m_targets.end() || !value.isString() || value.toString().isEmpty() ||
                value.toString() == found->title)
                return;
            found->title = value.toString();
            found->page->setLocation(found->url, found->title);
            if (found->listed)
                emit found->page->TitleChange(found->title);
        });
}

void ChromiumPages::onFrameEvent(const QString& sessionId, const QString& method,
                                 const QJsonObject& params) {
    if (method != QLatin1String("Page.windowOpen"))
        return;
    auto page = m_targets.find(m_frameSessions.value(sessionId));
    if (page != m_targets.end())
        onWindowOpen(*page, params);
}
