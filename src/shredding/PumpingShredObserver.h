#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

#include "fs/EventPump.h"
#include "fs/WorkStop.h"
#include "shredding/FileShredder.h"

// The window's events during long work on its thread, let through on the pump's clock; the
// work stops when the program is closed.
inline EventPump windowEventPump(WorkStop& stop) {
    return EventPump([&stop] { stop.letEventsThrough(); }, EventPump::kDefaultIntervalMs, &stop);
}

// Runs one step that blocks for long (writing and flushing a large file) on a helper thread
// while the window's thread goes on serving its events, and answers what the step answered.
// Events are served as they come, not on the pump's clock: the thread that works is another
// one, and a browser waiting for a pop-up decision must not wait for a whole pass. The step
// must touch nothing but what it was given. When the program is asked to quit meanwhile, the
// step still runs to its end before this returns.
inline bool runServingEvents(const std::function<bool()>& step, WorkStop* stop = nullptr) {
    QEventLoop loop;
    bool answer = false;
    std::thread helper([&] {
        answer = step();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Counted as long work letting events through, so that a close meanwhile waits for the
    // work to return before it saves and ends the program.
    if (stop != nullptr)
        stop->runInside([&loop] { loop.exec(); });
    else
        loop.exec();
    helper.join();
    return answer;
}

// A step over a smaller file takes about as long as starting a thread: it runs in place.
constexpr std::int64_t kStepServedFromBytes = std::int64_t(1) << 20;

inline bool runStepServingEvents(std::int64_t bytes, const std::function<bool()>& step,
                                 WorkStop* stop = nullptr) {
    return bytes < kStepServedFromBytes ? step() : runServingEvents(step, stop);
}

// Lets the window's events through (on the pump's clock) after every pass of a shred, and
// throughout a pass over a large file and its removal.
class PumpingShredObserver : public ShredObserver {
  public:
    explicit PumpingShredObserver(EventPump& pump) : m_pump(pump) {}
    void passDone(int, PassKind, bool) override { m_pump.maybe(); }
    bool runLongStep(std::int64_t bytes, const std::function<bool()>& step) override {
        return runStepServingEvents(bytes, step, m_pump.workStop());
    }

  private:
    EventPump& m_pump;
};
