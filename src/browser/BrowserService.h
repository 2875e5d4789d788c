#pragma once

#include <QList>
#include <QObject>

#include "browser/BrowserPage.h"

// The protected browser: the list of its open pages, news of pages coming and going, and a way
// to start it. While new pages are held, each new page opened by another page is announced by
// its opener's NewWindow2 before it loads anything, and a Cancel set there stops it; while they
// are not held, the browser runs unhindered.
class BrowserService : public QObject {
    Q_OBJECT
  public:
    enum class StartResult { Started, NoBrowser, ProfileInUse, Failed };

    using QObject::QObject;

    // The open pages in a stable order (the order they were opened), the browser's own pages
    // left out.
    virtual QList<BrowserPageRef> windows() const = 0;
    virtual void setHoldingNewPages(bool hold) = 0;
    // Starts the browser, or opens one more window of it when it already runs.
    virtual StartResult start() = 0;
    // The name of the browser the last start found ("Chromium", "Google Chrome"), for messages.
    virtual QString browserName() const = 0;
    // Whether the browser that start() started still runs.
    virtual bool isRunning() const = 0;
    // Closes that browser the way its own Exit does, so that it keeps its session and the
    // user's profile is left as after any normal end, and returns once it has ended. A browser
    // that does not end in time is ended by force, as the last resort.
    virtual void closeGracefully() = 0;

  signals:
    // A page was added to or removed from the list; the cookie is not meaningful.
    void WindowRegistered(qint32 lCookie);
    void WindowRevoked(qint32 lCookie);
};
