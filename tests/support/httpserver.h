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
    // The whole answer as given, head included (a cut body, a redirect), then the connection
    // closes.
    void serveRaw(const QByteArray &path, const QByteArray &answer);
    // A head announcing a large body, then one byte every `intervalMs` for as long as the
    // client listens.
    void serveDripping(const QByteArray &path, int intervalMs);
    const QList<QByteArray> &requests() const { return m_requests; } // whole request heads

private:
    void answer(class QTcpSocket *socket);
    void forget(const QByteArray &path);

    QTcpServer m_server;
    QHash<QByteArray, QPair<int, QByteArray>> m_files;
    QHash<QByteArray, QByteArray> m_raw;
    QHash<QByteArray, int> m_dripping;
    QList<QByteArray> m_requests;
};
