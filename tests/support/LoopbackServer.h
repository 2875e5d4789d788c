#pragma once

#include <QStringList>
#include <QTcpServer>

// A tiny HTTP server on the loopback address for browser tests: every request's path is
// recorded, "/opener" is a page that can open pop-ups, everything else a small page.
class LoopbackServer : public QTcpServer {
    Q_OBJECT
  public:
    bool start() { return listen(QHostAddress::LocalHost); }
    QString origin(const QString& host) const {
        return QStringLiteral("http://%1:%2/").arg(host).arg(serverPort());
    }
    bool wasRequested(const QString& path) const { return requests.contains(path); }

    QStringList requests;

  protected:
    void incomingConnection(qintptr socketDescriptor) override;
};
