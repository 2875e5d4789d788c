#pragma once

#include <QString>

// Tells other programs of the user that Dorvane is destroying files right now (a clean run, a
// shred, a search's clean): an exclusive flock on a file in the runtime folder, held while the
// work runs. The command line refuses to start such work while another process holds it; a
// window that is merely open holds nothing. The kernel drops the lock with the process, so a
// crash never leaves it behind.
class BusyLock {
  public:
    static QString fileName() { return QStringLiteral("dorvane-busy.lock"); }

    explicit BusyLock(QString path) : m_path(std::move(path)) {}
    ~BusyLock();
    BusyLock(const BusyLock&) = delete;
    BusyLock& operator=(const BusyLock&) = delete;

    // Takes the lock; nested takes count, the last release gives it up. False when another
    // process holds it (this process then holds nothing). A lock file that cannot be opened at
    // all answers true: the lock only informs, it must not stop the program's own work.
    bool take();
    void release();

    // Holds the lock of a scope when there is one; work goes on whether or not it was free.
    class Scope {
      public:
        explicit Scope(BusyLock* lock) : m_lock(lock) {
            if (m_lock != nullptr)
                m_lock->take();
        }
        ~Scope() {
            if (m_lock != nullptr)
                m_lock->release();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        BusyLock* m_lock;
    };

  private:
    QString m_path;
    int m_fd = -1;
    int m_depth = 0;
};
