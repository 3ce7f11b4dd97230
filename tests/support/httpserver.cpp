/*
 * Serves canned answers by path. serve, serveRaw and serveDripping each first forget whatever the
 * path answered before, so the most recent call decides. On each complete request head, answer
 * checks for a raw answer first, then a dripping one, then a served file, and falls back to 404.
 * Each connection accumulates its bytes in a socket property until the head ends, records the head
 * in m_requests, and is answered once.
 */
#include "httpserver.h"

#include <QTcpSocket>
#include <QTimer>

HttpServer::HttpServer()
{
    // Listens on a port the system picks on localhost; port() and address() report it.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// A path answers the way it was last told to.
void HttpServer::forget(const QByteArray &path)
{
    m_files.remove(path);
    m_raw.remove(path);
    m_dripping.remove(path);
}

void HttpServer::serve(const QByteArray &path, const QByteArray &body, int status)
{
    forget(path);
    m_files.insert(path, {status, body});
}

void HttpServer::serveRaw(const QByteArray &path, const QByteArray &answer)
{
    forget(path);
    m_raw.insert(path, answer);
}

void HttpServer::serveDripping(const QByteArray &path, int intervalMs)
{
    forget(path);
    m_dripping.insert(path, intervalMs);
}

void HttpServer::answer(QTcpSocket *socket)
{
    // Bytes read so far are kept on the socket itself, so a head split across several readyRead
    // signals is joined before it is parsed. A head without the blank line ending it waits for
    // more.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    m_requests << head;
    // The path is the second space-separated word of the request line: "GET /a HTTP/1.1" gives
    // "/a".
    const QByteArray path = head.split(' ').value(1);
    if (m_raw.contains(path)) {
        socket->write(m_raw.value(path));
        socket->disconnectFromHost();
        return;
    }
    if (m_dripping.contains(path)) {
        socket->write("HTTP/1.1 200 X\r\nContent-Length: 1000000\r\n\r\n");
        // The timer is a child of the socket, so it is deleted with it; the server never closes a
        // dripping connection itself.
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        drip->start(m_dripping.value(path));
        return;
    }
    const auto file = m_files.value(path, {404, QByteArray("<html>Not Found</html>")});
    socket->write("HTTP/1.1 " + QByteArray::number(file.first) +
                  " X\r\nContent-Length: " + QByteArray::number(file.second.size()) +
                  "\r\nConnection: close\r\n\r\n" + file.second);
    socket->disconnectFromHost();
}
