#pragma once

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <functional>

// Removes many small files, several at a time. On a disk mounted with discard, each removal
// waits for the device to take the freed blocks, and one removal after the other spends most of
// its time waiting; a few in flight overlap those waits. Removals are queued and carried out
// when enough have gathered, at flush() and when the queue goes, so that no queued removal is
// left undone.
//
// Each removal is of one path (a native path, unlinked as it is: a symbolic link there is
// removed itself, never followed) and of its companions, which go only once the path has gone.
// A removal may carry a check, run just before it on one of the threads, that the path still
// holds what was meant to go; when it answers false, nothing of the removal is touched.
class RemovalQueue {
  public:
    // Carried out once this many paths are queued; by this many threads at most.
    static constexpr qsizetype kFlushAt = 512;
    static constexpr int kThreads = 4;

    RemovalQueue() = default;
    ~RemovalQueue() { flush(); }
    RemovalQueue(const RemovalQueue&) = delete;
    RemovalQueue& operator=(const RemovalQueue&) = delete;

    using Check = std::function<bool()>;

    void add(QByteArray path, QList<QByteArray> companions = {}, Check check = {});
    // Carries out every queued removal and answers how many of their paths went.
    qsizetype flush();
    bool isEmpty() const { return m_queued.isEmpty(); }

  private:
    struct Removal {
        QByteArray path;
        QList<QByteArray> companions;
        Check check;
    };

    QList<Removal> m_queued;
};
