#include "LoopbackServer.h"

#include <QTcpSocket>

namespace {

// The button fills the page's top left corner so that a click at (40, 40) presses it; the
// counter shows whether the page's timers still run.
const QByteArray kOpener = R"html(<!doctype html>
<html><head><title>Opener</title></head>
<body style="margin:0">
<button id="open" style="position:absolute;left:0;top:0;width:300px;height:200px"
        onclick="window.popup = window.open(document.body.dataset.target, '_blank')">Open</button>
<script>window.ticks = 0; setInterval(function () { window.ticks++; }, 20);</script>
</body></html>
)html";

// A frame that opens the window named in its query as soon as it loads, without a gesture.
const QByteArray kFramer = R"html(<!doctype html>
<html><head><title>Frame</title></head><body>
<script>window.open(new URLSearchParams(location.search).get("target"), "_blank");</script>
</body></html>
)html";

const QByteArray kPage =
    "<!doctype html><html><head><title>Page</title></head><body>page</body></html>";

QByteArray response(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/html\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

void LoopbackServer::incomingConnection(qintptr socketDescriptor) {
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(socketDescriptor);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", received);
        if (!received.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
        const QString path =
            requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        requests << path;
        if (path == QLatin1String("/favicon.ico"))
            socket->write(response("404 Not Found", {}));
        else
            socket->write(response("200 OK", path == QLatin1String("/opener")             ? kOpener
                                             : path.startsWith(QLatin1String("/framer?")) ? kFramer
                                                                                          : kPage));
        socket->disconnectFromHost();
    });
}
