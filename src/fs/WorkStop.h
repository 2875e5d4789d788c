#pragma once

#include <QObject>
#include <functional>
#include <utility>

class BusyLock;

// How closing the program reaches long work (a shred of many files, a search, a clean run).
// Such work runs on the window's thread and lets the window's events through at fixed points;
// a close, or a termination signal, handled at one of them asks the work to stop. The work looks
// at isRequested() where it is about to go on to the next file or entry, so the file under way
// is finished and nothing further is touched.
//
// The program owns one and hands it to every long loop. Work lets events through only by
// letEventsThrough(), so that what must wait for the work (saving the settings, ending the
// program) is run once no long work is on the stack any more.
class WorkStop : public QObject {
    Q_OBJECT
  public:
    // Asks all long work to stop, now and for the rest of the run.
    void request() { m_requested = true; }
    bool isRequested() const { return m_requested || (m_alsoRequested && m_alsoRequested()); }
    // A further source of the request that needs no event processing to be seen (a termination
    // signal noted by its handler), so that work stops at its next file even before the event
    // loop has heard of it.
    void alsoRequestedWhen(std::function<bool()> requested) {
        m_alsoRequested = std::move(requested);
    }

    // The lock that tells other programs that files are being destroyed; work that destroys
    // holds it through a BusyLock::Scope. None in tests and where nobody needs telling.
    void setBusyLock(BusyLock* lock) { m_busyLock = lock; }
    BusyLock* busyLock() const { return m_busyLock; }

    // Lets the window's pending events through on behalf of long work.
    void letEventsThrough();
    // Runs serve (an event loop of its own, say) on behalf of long work, counted as above.
    void runInside(const std::function<void()>& serve);
    // True while long work is letting events through: whatever runs now runs inside it.
    bool isInsideWork() const { return m_depth > 0; }

    // Runs action once no long work is letting events through: at once when none is, else
    // from the event loop once the work has returned to it. A later call replaces an action
    // not yet run.
    void afterWork(std::function<void()> action);

  private:
    void post();
    void runIfOutsideWork();

    bool m_requested = false;
    int m_depth = 0;
    bool m_waiting = false;  // the action came due inside work and waits for it to end
    std::function<void()> m_afterWork;
    std::function<bool()> m_alsoRequested;
    BusyLock* m_busyLock = nullptr;
};
