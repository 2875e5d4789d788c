#pragma once

#include <time.h>

#include <cstdint>
#include <functional>

#include "fs/WorkStop.h"

// Lets the window process its events during long work, but only once an interval has passed
// since the last time: asked at every file, it costs a look at a clock, while pumping and
// repainting for every file would cost many times the work itself.
class EventPump {
  public:
    // Short enough for a window that answers at once, long enough to keep a walk's pace.
    static constexpr int kDefaultIntervalMs = 40;

    // A pump for work that the program's close may stop gives the stop: the work looks at it
    // through stopRequested() where it pumps.
    explicit EventPump(std::function<void()> pump, int intervalMs = kDefaultIntervalMs,
                       WorkStop* stop = nullptr)
        : m_pump(std::move(pump)), m_interval(intervalMs), m_last(nowMs()), m_stop(stop) {}

    void setInterval(int intervalMs) { m_interval = intervalMs; }
    // True once the work was asked to stop: it then goes on to no further file or entry.
    bool stopRequested() const { return m_stop != nullptr && m_stop->isRequested(); }
    WorkStop* workStop() const { return m_stop; }

    // Pumps when the interval has passed (always, for an interval of 0).
    void maybe() {
        if (m_interval <= 0 || nowMs() - m_last >= m_interval)
            now();
    }
    // The same for a point that comes round every few microseconds, like each file of a walk:
    // the clock is looked at there only every sixteenth time, as that look would otherwise cost
    // more than the rest of the point.
    void maybeAtFrequentPoint() {
        if (m_interval > 0 && (++m_frequentPoints & 15) != 0)
            return;
        maybe();
    }
    // Pumps and starts the interval again.
    void now() {
        m_pump();
        m_last = nowMs();
    }

  private:
    // The coarse clock ticks every few milliseconds, plenty for an interval of this size, and
    // reading it costs a fraction of the precise one: it is read for every file of a drive.
    static std::int64_t nowMs() {
        timespec time{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
        return std::int64_t(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
    }

    std::function<void()> m_pump;
    int m_interval;
    std::int64_t m_last;
    WorkStop* m_stop;
    unsigned m_frequentPoints = 0;
};
