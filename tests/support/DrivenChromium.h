#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "browser/ChromiumProcess.h"

class DevToolsClient;

// A real Chromium run headless on a user-data folder of the test's world and driven over its
// DevTools pipe, so that its stores hold what a user leaves: addresses typed into the address
// bar, links followed, forms filled in and sent. Every step waits, processing events, so that a
// site served by this thread answers.
class DrivenChromium {
  public:
    explicit DrivenChromium(QString userDataFolder);
    ~DrivenChromium();
    DrivenChromium(const DrivenChromium&) = delete;
    DrivenChromium& operator=(const DrivenChromium&) = delete;

    // Starts the browser on a blank page and attaches to it.
    bool start();
    // Loads url as the address bar would for the transition ("typed", "link", ...) and waits
    // until the page has loaded.
    bool navigate(const QString& url, const QString& transitionType);
    // Clicks the element with this id and waits for the page it leads to.
    bool clickAndWait(const QString& elementId);
    // Focuses the element with this id and types text into it, as keystrokes would.
    bool type(const QString& elementId, const QString& text);
    // Quits the browser as its Exit does, so that its stores are written; whether it ended.
    bool close();

  private:
    // Sends a command (to the page unless told otherwise) and waits for its result.
    std::optional<QJsonObject> call(const QString& method, const QJsonObject& params,
                                    bool toPage = true);
    // Runs action and waits for the page's next load event.
    bool loadAfter(const std::function<bool()>& action);
    bool evaluate(const QString& expression);

    QString m_userDataFolder;
    ChromiumProcess m_process;
    DevToolsClient* m_client = nullptr;
    QString m_session;
    bool m_loaded = false;
};
