#pragma once

#include "browser/BrowserService.h"

// A browser held in memory: pages are added and removed by the test, which also plays the
// browser's announcement of a new window.
class FakeBrowserService : public BrowserService {
    Q_OBJECT
  public:
    QList<BrowserPageRef> windows() const override { return pages; }
    void setHoldingNewPages(bool hold) override {
        holding = hold;
        ++holdingChanges;
    }
    StartResult start() override {
        ++starts;
        running = running || startResult == StartResult::Started;
        return startResult;
    }
    QString browserName() const override { return QStringLiteral("Chromium"); }
    bool isRunning() const override { return running; }
    void closeGracefully() override {
        ++gracefulCloses;
        running = false;
    }

    // Adds a page at the end of the list and tells about it; handle 0 picks a fresh one.
    BrowserPageRef addPage(const QString& url, const QString& title = {}, qint32 handle = 0);
    void removePage(const BrowserPageRef& page);
    // The opener asks for a new window, with or without the user's gesture. A held new page is
    // announced to the opener; the answer is whether it was cancelled. Without holding the new
    // page just opens (false).
    bool openWindow(const BrowserPageRef& opener, bool userGesture);

    QList<BrowserPageRef> pages;
    bool holding = false;
    int holdingChanges = 0;
    int starts = 0;
    bool running = false;
    int gracefulCloses = 0;
    StartResult startResult = StartResult::Started;

  private:
    qint32 m_nextHandle = 100;
};
