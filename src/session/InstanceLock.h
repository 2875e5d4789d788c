#pragma once

#include <QString>

// The single-instance lock: an exclusive flock on a file, which the kernel releases when the
// process ends, so a crashed copy never leaves a stale lock behind.
class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock. False when another process holds it. A lock
    // file that cannot be opened at all also answers true: like a copy whose mutex could not be
    // created, this copy then runs as the first.
    bool acquire(const QString& lockFilePath);
    // Gives the lock up (when held) and forgets it.
    void release();
    // Leaves the lock to the kernel, which gives it up only once the process has ended: what
    // the process still does on its way out (destroying the window, the browser it started) is
    // done before a new copy can start.
    void keepUntilExit() { m_fd = -1; }
    bool isHeld() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};
