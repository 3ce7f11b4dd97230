#include "httpserver.h"

#include <QTcpSocket>

HttpServer::HttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void HttpServer::serve(const QByteArray &path, const QByteArray &body, int status)
{
    m_files.insert(path, {status, body});
}

void HttpServer::answer(QTcpSocket *socket)
{
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    m_requests << head;
    const QByteArray path = head.split(' ').value(1);
    const auto file = m_files.value(path, {404, QByteArray("<html>Not Found</html>")});
    socket->write("HTTP/1.1 " + QByteArray::number(file.first) +
                  " X\r\nContent-Length: " + QByteArray::number(file.second.size()) +
                  "\r\nConnection: close\r\n\r\n" + file.second);
    socket->disconnectFromHost();
}
