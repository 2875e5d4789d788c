#pragma once

#include <QObject>
#include <QString>

#include "session/CommandChannel.h"
#include "session/InstanceLock.h"

// Makes sure only one copy runs: the first copy holds the instance lock and listens for the
// command lines of later copies, which hand theirs over and end.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& runtimeFolder, QObject* parent = nullptr);

    // True when this copy now holds the lock.
    bool IsFirstInstance();
    // Hands text to the running copy and waits until it has been handled; false when no copy
    // listened within listenerWaitMs.
    bool SendCommandLine(const QString& text, int listenerWaitMs = 0) const;
    // The same, telling why the text was not handled.
    CommandClient::Delivery deliverCommandLine(const QString& text, int listenerWaitMs) const;

    // Starts and stops taking command lines from later copies.
    bool startListening();
    void stopListening();
    void ReleaseInstanceMutex();
    // The lock is given up by the kernel once the process has ended.
    void keepLockUntilExit() { m_lock.keepUntilExit(); }

    QString lockPath() const;
    QString socketPath() const;

  signals:
    void commandLineReceived(const QString& text);

  private:
    QString m_runtimeFolder;
    InstanceLock m_lock;
    CommandServer m_server;
};
