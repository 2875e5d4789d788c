#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "browser/BrowserPage.h"

class DevToolsClient;

// Follows the pages of a Chromium over the DevTools protocol and, while holding is on, holds
// every new page before it loads anything. A new page opened by another page is announced by
// its opener's NewWindow2; left uncancelled it is let go, cancelled it is closed without its
// address ever being requested and without stopping its opener. While holding is off no page is
// held or attached: the list of pages is all that is kept up to date.
class ChromiumPages : public QObject {
    Q_OBJECT
  public:
    explicit ChromiumPages(DevToolsClient& client, QObject* parent = nullptr);
    ~ChromiumPages() override;

    // Asks the browser for its pages, and to hold new ones while holding is on.
    void begin();
    QList<BrowserPageRef> windows() const;
    void setHoldingNewPages(bool hold);

  signals:
    void WindowRegistered(qint32 lCookie);
    void WindowRevoked(qint32 lCookie);
    // A held page was let go (blocked false) or its close was set in motion; nanoseconds since
    // its attach message was taken in.
    void newPageDecided(const QString& targetId, bool blocked, qint64 nanoseconds);

  private:
    struct WindowOpen {
        QString url;
        bool userGesture = false;
        bool used = false;
    };
    struct Target {
        QString id;
        QString type;
        QString url;
        QString title;
        QString sessionId;
        BrowserPageRef page;
        QList<WindowOpen> windowOpens;
        bool listed = false;
    };

    void attachToNewPages(bool attach);
    void onEvent(const QString& method, const QJsonObject& params, const QString& sessionId);
    void onTargetInfo(const QJsonObject& info, bool created);
    void onTargetDestroyed(const QString& targetId);
    void onAttached(const QJsonObject& params, const QString& parentSessionId);
    void onFrameAttached(const QString& sessionId, const QString& targetId,
                         const QString& parentSessionId);
    void onFrameEvent(const QString& sessionId, const QString& method, const QJsonObject& params);
    void followFrames(const QString& sessionId);
    void onPageEvent(Target& target, const QString& method, const QJsonObject& params);
    void onWindowOpen(Target& opener, const QJsonObject& params);
    void onDownload(const QJsonObject& params);
    void onRequestPaused(const QString& sessionId, const QJsonObject& params);
    void onDisconnected();
    void onDetached(const QString& sessionId);
    void refreshInfo(const QString& targetId, bool thenReadTitle = false);
    void readDocumentTitle(const QString& targetId);

    void decide(const QString& targetId, const QJsonObject& info);
    void resume(const QString& sessionId);
    void closeTarget(const QString& targetId);
    void blockWithOpenerAccess(const QString& targetId, const QString& url);
    void updateListed(Target& target);
    void refreshOpeningStatus(Target& opener);
    Target* targetOfSession(const QString& sessionId);

    DevToolsClient& m_client;
    bool m_holding = false;
    bool m_begun = false;
    qint32 m_nextHandle = 0x10010;
    QStringList m_order;  // target ids, oldest first
    QHash<QString, Target> m_targets;
    QHash<QString, QString> m_sessionTargets;
    QHash<QString, QString> m_blockingSessions;  // session -> target being closed
    QHash<QString, QString> m_frameSessions;     // session of a frame -> its page
    QHash<QString, QString> m_frameTargets;      // target of a frame -> its page
    QElapsedTimer m_attachTime;
};
