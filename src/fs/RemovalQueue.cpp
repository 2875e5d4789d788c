#include "fs/RemovalQueue.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void RemovalQueue::add(QByteArray path, QList<QByteArray> companions, Check check) {
    m_queued.append({std::move(path), std::move(companions), std::move(check)});
    if (m_queued.size() >= kFlushAt)
        flush();
}

qsizetype RemovalQueue::flush() {
    if (m_queued.isEmpty())
        return 0;
    std::atomic<qsizetype> next = 0;
    std::atomic<qsizetype> removed = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < m_queued.size(); i = next++) {
            const Removal& removal = m_queued[i];
            if ((removal.check && !removal.check()) || ::unlink(removal.path.constData()) != 0)
                continue;
            ++removed;
            for (const QByteArray& companion : removal.companions)
                ::unlink(companion.constData());
        }
    };
    const auto threads = std::min<qsizetype>(kThreads, m_queued.size());
    {
        std::vector<std::jthread> helpers;
        for (qsizetype i = 1; i < threads; ++i) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no thread to be had: fewer do the work
            }
        }
        work();
    }  // the helpers are joined here
    m_queued.clear();
    return removed;
}
