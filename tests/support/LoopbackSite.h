#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <optional>

// A small web site on the loopback interface for tests with a real browser. Each path (without
// its query) answers with the headers and body set for it, any other with the default page when
// one is set (404 otherwise), and every request is recorded with the host it was sent to and the
// cookies it carried. Connections are closed after each answer.
class LoopbackSite : public QObject {
    Q_OBJECT

  public:
    struct Request {
        QString host;  // without the port
        QString path;
        QByteArray cookie;
    };

    LoopbackSite();

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://<host>:<port><path>".
    QString url(const QString& host, const QString& path = QStringLiteral("/")) const;
    // "http://<host>:<port>/".
    QString origin(const QString& host) const { return url(host); }

    // Answers GET requests for this path; headers are full lines without the line end.
    void serve(const QString& path, const QByteArray& contentType, const QByteArray& body,
               const QList<QByteArray>& headers = {});
    // Answers every path that has no page of its own (but "/favicon.ico") with this one.
    void serveByDefault(const QByteArray& contentType, const QByteArray& body);

    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // The recorded requests for this host and path.
    QList<Request> requestsFor(const QString& host, const QString& path) const;
    // Whether a request for this path (with its query) came from any host.
    bool wasRequested(const QString& path) const;

  private:
    struct Page {
        QByteArray contentType;
        QByteArray body;
        QList<QByteArray> headers;
    };

    void accept();
    void answer(class QTcpSocket* socket);

    QTcpServer m_server;
    const Page* pageFor(const QString& path) const;

    QHash<QString, Page> m_pages;
    std::optional<Page> m_defaultPage;
    QList<Request> m_requests;
};
