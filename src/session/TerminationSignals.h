#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (a logout without a session manager, kill, Ctrl+C) into an
// event of the window's thread. The handler only writes the signal's number into a pipe, the
// one thing it can do safely; the read end wakes the event loop, which then emits
// terminationRequested. At most one instance may exist; while it does, those signals no longer
// end the process by themselves. The handlers are put back as they were when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then act as before.
    bool isActive() const { return m_notifier != nullptr; }
    // A signal has come in: the handler notes it at once, long work can see it at its next file
    // before the event loop has heard of it.
    bool hasArrived() const;

  signals:
    // Emitted on the event loop once per signal received (signal is its number).
    void terminationRequested(int signal);

  private:
    void readSignals();

    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
