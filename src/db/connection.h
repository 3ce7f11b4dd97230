#pragma once

#include "resultset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct st_mysql;
struct st_mysql_res;

namespace db {

struct ConnectionSettings {
    // One server, or several tried in turn: "host1,host2:3307" (the nodes of a cluster; a host
    // without a port takes `port`).
    QString host = QStringLiteral("localhost");
    unsigned int port = 3306;
    QString database = QStringLiteral("kavrid");
    QString user = QStringLiteral("root");
    QString password;
    QString socket; // empty: TCP to host and port, "localhost" included
    // A server that stops answering fails the statement after this long instead of holding the
    // program for ever; 0: no limit (for work that is long by nature).
    unsigned int readTimeoutSeconds = 60;
    unsigned int writeTimeoutSeconds = 60;

    bool operator==(const ConnectionSettings &) const = default;
};

// A note the server gave on a statement it completed (a value cut or clamped to fit, say).
struct ServerWarning {
    int code = 0;
    QString message;
};

// The program's one connection to the server. Client character set cp1250; after every connect,
// reconnects included, the session is set up for the program's statements: "SET CHARACTER SET
// cp1250", an empty sql_mode (double-quoted text, backslash escapes, no strict refusals) and
// "SET names cp1250". A statement or query sent while the connection is closed opens it first
// with the same settings, and so does one sent after the server went away.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    const ConnectionSettings &settings() const { return m_settings; }
    void setSettings(const ConnectionSettings &settings) { m_settings = settings; }
    void setPort(unsigned int port) { m_settings.port = port; }
    // Applies at once when open and at every later connect.
    void setAutoCommit(bool on);
    bool autoCommit() const { return m_autoCommit; }

    void open();
    void close();
    bool isOpen() const { return m_handle != nullptr && !m_lost; }
    // The server that answered the last connect ("host:port", or the socket).
    const QString &answeredBy() const { return m_answered; }
    // Whether the server still answers on this open connection (one round trip).
    bool answers();
    // Lets go of the node that answered, which was lost in the middle of the work: the next
    // statement connects anew, trying the nodes after it first (it comes last).
    void leaveNode();
    // Whether that server is a node of a Galera cluster.
    bool isClusterNode() const { return m_clusterNode; }

    // One statement; results it may return are read and dropped.
    void exec(const QString &statement);
    void execEncoded(QByteArrayView statement); // text already in cp1250
    // Several statements (cp1250) in one round trip, run in order; the first the server refuses
    // ends the batch with its error, naming that statement. `completed`, when given, receives
    // how many ran before it (all of them when none was refused).
    void execBatch(const QList<QByteArray> &statements, qsizetype *completed = nullptr);
    ResultSet query(const QString &statement);
    // Several queries in one round trip, their results in the same order (small results: each
    // is read whole before the next).
    std::vector<ResultSet> queries(const QStringList &statements);

    // What the server noted on the last statement sent; none when it completed as written.
    QList<ServerWarning> warnings();

Q_SIGNALS:
    void aboutToClose();
    // Another node took over after the one that served was lost ("host:port").
    void servedBy(const QString &node);

private:
    friend class QueryStream;  // reads a query's rows without blocking, on a connection of its own
    friend class CausalReads;  // its setting is set again on a connection made anew meanwhile
    friend class StrictWrites; // the same

    struct Closer {
        void operator()(st_mysql *handle) const;
    };

    std::unique_ptr<st_mysql, Closer> connectTo(const QString &host, unsigned int port);
    void ensureOpen();
    static void requireSingle(QByteArrayView statement);
    static QByteArrayView sqlMode(bool strict);
    [[noreturn]] void fail(QByteArrayView statement = {});
    void send(QByteArrayView statement);
    void sendBatch(const QList<QByteArray> &statements,
                   const std::function<void(st_mysql_res *)> &take, qsizetype *completed = nullptr);

    ConnectionSettings m_settings;
    bool m_autoCommit = true;
    bool m_lost = false; // the server went away; the next statement reconnects
    bool m_clusterNode = false;
    bool m_causalReads = false;  // wsrep_sync_wait=1 asked for, also after a reconnect
    bool m_strictWrites = false; // values the columns cannot hold refused, also after a reconnect
    bool m_nonBlocking = false;  // made for the client library's non-blocking calls
    QString m_answered;
    QString m_left; // a node left for lost: tried last at the next connect
    std::unique_ptr<st_mysql, Closer> m_handle;
};

} // namespace db
