#include "fs/WorkStop.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

void WorkStop::letEventsThrough() {
    runInside([] { QCoreApplication::processEvents(); });
}

void WorkStop::runInside(const std::function<void()>& serve) {
    {
        const QScopedValueRollback inside(m_depth, m_depth + 1);
        serve();
    }
    if (m_depth == 0 && m_waiting)
        post();
}

void WorkStop::afterWork(std::function<void()> action) {
    m_afterWork = std::move(action);
    if (m_depth == 0)
        runIfOutsideWork();
    else
        m_waiting = true;
}

// Back from letting events through is still inside the work: the action waits for the event
// loop the work returns to, and checks once more there.
void WorkStop::post() {
    m_waiting = false;
    QTimer::singleShot(0, this, &WorkStop::runIfOutsideWork);
}

void WorkStop::runIfOutsideWork() {
    if (!m_afterWork)
        return;
    if (m_depth > 0) {
        // Reached through the work's own event processing: try again once it has returned.
        m_waiting = true;
        return;
    }
    std::exchange(m_afterWork, {})();
}
