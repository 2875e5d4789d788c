#pragma once

#include <QElapsedTimer>
#include <functional>

// Lets the window process its events during long work, but only once an interval has passed
// since the last time: asked at every file, it costs a look at the clock, while pumping and
// repainting for every file would cost many times the work itself.
class EventPump {
  public:
    // Short enough for a window that answers at once, long enough to keep a walk's pace.
    static constexpr int kDefaultIntervalMs = 25;

    explicit EventPump(std::function<void()> pump, int intervalMs = kDefaultIntervalMs)
        : m_pump(std::move(pump)), m_interval(intervalMs) {
        m_clock.start();
    }

    void setInterval(int intervalMs) { m_interval = intervalMs; }

    // Pumps when the interval has passed (always, for an interval of 0).
    void maybe() {
        if (m_interval <= 0 || m_clock.elapsed() >= m_interval)
            now();
    }
    // Pumps and starts the interval again.
    void now() {
        m_pump();
        m_clock.restart();
    }

  private:
    std::function<void()> m_pump;
    int m_interval;
    QElapsedTimer m_clock;
};
