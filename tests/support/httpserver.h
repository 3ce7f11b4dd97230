#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for the update check: each path answers with its status and
// body (404 for any other path), one request per connection. It serves from the event loop, so
// the caller's fetch must let events through (as it does while it waits).
class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer();

    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void serve(const QByteArray &path, const QByteArray &body, int status = 200);
    const QList<QByteArray> &requests() const { return m_requests; } // whole request heads

private:
    void answer(class QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, QPair<int, QByteArray>> m_files;
    QList<QByteArray> m_requests;
};
