#include "LoopbackSite.h"

#include <QTcpSocket>
#include <algorithm>

LoopbackSite::LoopbackSite() {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackSite::accept);
    m_server.listen(QHostAddress::LocalHost);
}

QString LoopbackSite::url(const QString& host, const QString& path) const {
    return QStringLiteral("http://%1:%2%3").arg(host).arg(port()).arg(path);
}

void LoopbackSite::serve(const QString& path, const QByteArray& contentType, const QByteArray& body,
                         const QList<QByteArray>& headers) {
    m_pages.insert(path, {contentType, body, headers});
}

void LoopbackSite::serveByDefault(const QByteArray& contentType, const QByteArray& body) {
    m_defaultPage = Page{contentType, body, {"Cache-Control: no-store"}};
}

bool LoopbackSite::wasRequested(const QString& path) const {
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [&](const Request& request) { return request.path == path; });
}

const LoopbackSite::Page* LoopbackSite::pageFor(const QString& path) const {
    const auto page = m_pages.constFind(path.section('?', 0, 0));
    if (page != m_pages.constEnd())
        return &*page;
    if (m_defaultPage && path != QLatin1String("/favicon.ico"))
        return &*m_defaultPage;
    return nullptr;
}

QList<LoopbackSite::Request> LoopbackSite::requestsFor(const QString& host,
                                                       const QString& path) const {
    QList<Request> found;
    for (const Request& request : m_requests)
        if (request.host == host && request.path == path)
            found.append(request);
    return found;
}

void LoopbackSite::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackSite::answer(QTcpSocket* socket) {
    // A GET request has no body: wait for the blank line that ends its head.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    Request request;
    request.path = requestLine.value(1);
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host")
            request.host = QString::fromLatin1(value.left(value.lastIndexOf(':')));
        else if (name == "cookie")
            request.cookie = value;
    }
    m_requests.append(request);

    QByteArray response;
    const Page* page = pageFor(request.path);
    if (!page) {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n";
    } else {
        response = "HTTP/1.1 200 OK\r\nContent-Type: " + page->contentType +
                   "\r\nContent-Length: " + QByteArray::number(page->body.size()) + "\r\n";
        for (const QByteArray& header : page->headers)
            response += header + "\r\n";
    }
    response += "Connection: close\r\n\r\n";
    if (page)
        response += page->body;
    socket->write(response);
    socket->disconnectFromHost();
}
