#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <optional>

#include "browser/BrowserService.h"
#include "browser/ChromiumInstallation.h"

class ChromiumPages;
class ChromiumProcess;
class DevToolsClient;

// The protected browser: a Chromium-family browser that Dorvane starts with the DevTools
// protocol on a pipe and its own pop-up blocking off (Dorvane's policy decides instead).
class ChromiumBrowserService : public BrowserService {
    Q_OBJECT
  public:
    // Finds the installed browser when it is started.
    ChromiumBrowserService(QProcessEnvironment environment, QString dorvaneProfileFolder,
                           QObject* parent = nullptr);
    // Always this browser, with extra arguments placed before the start page.
    ChromiumBrowserService(ChromiumInstallation installation, QStringList extraArguments,
                           QObject* parent = nullptr);
    ~ChromiumBrowserService() override;

    QList<BrowserPageRef> windows() const override;
    void setHoldingNewPages(bool hold) override;
    StartResult start() override;
    QString browserName() const override { return m_browserName; }

    bool isRunning() const override;
    // Closes the browser the way its own Exit does, so that it saves its session. When a
    // marker file is set, the close is noted there and the next start() brings that session
    // back, whatever the user's own start-up setting: closing Dorvane must not lose the tabs
    // of the browser it closed along with itself.
    void closeGracefully() override;
    // The file that notes a close by Dorvane (see closeGracefully); empty for none.
    void setClosedSessionMarker(QString markerFile) {
        m_closedSessionMarker = std::move(markerFile);
    }

    // The browser that start() would use (found anew each time), if any.
    std::optional<ChromiumInstallation> installation() const;
    // The protocol connection while the browser runs (for tests and measurements).
    DevToolsClient* client() const { return m_client; }
    ChromiumPages* pages() const { return m_pages; }

  private:
    void noteClosedSession() const;
    void dropConnection();

    QProcessEnvironment m_environment;
    QString m_dorvaneProfileFolder;
    std::optional<ChromiumInstallation> m_fixed;
    QStringList m_extraArguments;
    QString m_closedSessionMarker;
    bool m_holding = false;
    QString m_browserName;
    ChromiumProcess* m_process = nullptr;
    DevToolsClient* m_client = nullptr;
    ChromiumPages* m_pages = nullptr;
};
