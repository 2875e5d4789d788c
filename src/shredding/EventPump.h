#pragma once

#include <QElapsedTimer>
#include <chrono>

#include "shredding/FileShredder.h"

// Lets the window's pending events through during long work on its thread, at most once per
// interval: a walk over many thousand files must spend its time working, not repainting, and
// the window still answers within the interval.
class EventPump {
  public:
    explicit EventPump(std::chrono::milliseconds interval = std::chrono::milliseconds(10));

    // Processes the pending events when the interval has passed since they were last
    // processed; the first call always does.
    void letEventsThrough();

  private:
    QElapsedTimer m_sinceLast;
    qint64 m_interval;
};

// Lets the events through after every pass of a shred.
class EventPumpingShredObserver : public ShredObserver {
  public:
    explicit EventPumpingShredObserver(EventPump& pump) : m_pump(pump) {}
    void passDone(int, PassKind, bool) override { m_pump.letEventsThrough(); }

  private:
    EventPump& m_pump;
};
