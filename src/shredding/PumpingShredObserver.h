#pragma once

#include "shredding/EventPump.h"
#include "shredding/FileShredder.h"
#include "shredding/WorkStop.h"

// The window's events during long work on its thread, let through on the pump's clock; the
// work stops when the program is closed.
inline EventPump windowEventPump(WorkStop& stop) {
    return EventPump([&stop] { stop.letEventsThrough(); }, EventPump::kDefaultIntervalMs, &stop);
}

// Lets the window's events through (on the pump's clock) after every pass of a shred.
class PumpingShredObserver : public ShredObserver {
  public:
    explicit PumpingShredObserver(EventPump& pump) : m_pump(pump) {}
    void passDone(int, PassKind, bool) override { m_pump.maybe(); }

  private:
    EventPump& m_pump;
};
