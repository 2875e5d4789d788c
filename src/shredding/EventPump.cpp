#include "shredding/EventPump.h"

#include <QCoreApplication>

EventPump::EventPump(std::chrono::milliseconds interval) : m_interval(interval.count()) {}

void EventPump::letEventsThrough() {
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < m_interval)
        return;
    QCoreApplication::processEvents();
    m_sinceLast.start();
}
