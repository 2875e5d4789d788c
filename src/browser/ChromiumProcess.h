#pragma once

#include <sys/types.h>
#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>

class DevToolsPipe;
class QTimer;

// A browser process started with its remote-debugging pipe on descriptors 3 (commands to it)
// and 4 (its answers). The process is reaped once it ends.
class ChromiumProcess : public QObject {
    Q_OBJECT
  public:
    explicit ChromiumProcess(QObject* parent = nullptr);
    ~ChromiumProcess() override;

    // Starts program with arguments; the pipe to talk to it, or null when it could not start.
    // The pipe belongs to the caller.
    DevToolsPipe* start(const QString& program, const QStringList& arguments);
    bool isRunning() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Waits for the process to end by itself; whether it has.
    bool waitForEnd(QDeadlineTimer deadline);
    // Asks the process to end (SIGTERM) and waits for it at most waitMs, then kills it.
    void terminate(int waitMs);
    // Checks whether the process has ended; true when it has (it is then reaped).
    bool reap();

  signals:
    void finished();

  private:
    pid_t m_pid = -1;
    QTimer* m_reaper = nullptr;
};
