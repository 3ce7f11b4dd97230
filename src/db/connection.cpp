#include "connection.h"

#include "cp1250.h"
#include "dberror.h"
#include "error.h"
#include "resultcolumns.h"
#include "script.h"

#include <algorithm>
#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <optional>

namespace db {

namespace {

// The server went away, or a cluster node left the primary component (it refuses every
// statement): the next statement connects anew, to the next node that is ready.
bool isConnectionLost(unsigned int code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST ||
           code == CR_SERVER_LOST_EXTENDED || code == ER_CONNECTION_KILLED ||
           code == ER_UNKNOWN_COM_ERROR;
}

struct ResultFree {
    void operator()(MYSQL_RES *result) const { mysql_free_result(result); }
};
using ResultHandle = std::unique_ptr<MYSQL_RES, ResultFree>;

} // namespace

void Connection::Closer::operator()(st_mysql *handle) const
{
    mysql_close(handle);
}

Connection::Connection(QObject *parent)
    : QObject(parent)
{
}

Connection::~Connection() = default;

void Connection::setAutoCommit(bool on)
{
    m_autoCommit = on;
    if (m_handle && mysql_autocommit(m_handle.get(), on))
        fail();
}

namespace {

struct Address {
    QString host;
    unsigned int port;
};

// "host" or "host1,host2:port,…": the servers to try in turn (the nodes of a cluster); a host
// without a port takes the settings' port.
QList<Address> addressesOf(const ConnectionSettings &settings)
{
    QList<Address> addresses;
    for (const QString &entry : settings.host.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = entry.trimmed();
        bool ok = false;
        const unsigned int port = trimmed.section(u':', 1).toUInt(&ok);
        if (trimmed.count(u':') == 1 && ok)
            addresses.append({trimmed.section(u':', 0, 0), port});
        else
            addresses.append({trimmed, settings.port});
    }
    if (addresses.isEmpty())
        addresses.append({settings.host, settings.port});
    return addresses;
}

QString addressText(const QString &host, unsigned int port)
{
    return host + u':' + QString::number(port);
}

enum class NodeState { SingleServer, Ready, NotReady };

// The second field of the one row a SHOW statement gives; none without a row. Whether the
// server refused the statement goes to `refused`.
std::optional<QByteArray> shownValue(MYSQL *handle, QByteArrayView statement, bool &refused)
{
    refused = mysql_real_query(handle, statement.data(), statement.size()) != 0;
    if (refused)
        return std::nullopt;
    ResultHandle result(mysql_store_result(handle));
    MYSQL_ROW row = result ? mysql_fetch_row(result.get()) : nullptr;
    if (!row || !row[1])
        return std::nullopt;
    return QByteArray(row[1]);
}

// A cluster node answers the connect also while it is not part of the primary component, and
// then refuses every statement. A single server has wsrep switched off.
NodeState nodeState(MYSQL *handle)
{
    bool refused = false;
    if (shownValue(handle, "SHOW VARIABLES LIKE 'wsrep_on'", refused).value_or("OFF") != "ON")
        return refused && mysql_errno(handle) == ER_UNKNOWN_COM_ERROR ? NodeState::NotReady
                                                                      : NodeState::SingleServer;
    return shownValue(handle, "SHOW STATUS LIKE 'wsrep_ready'", refused).value_or("OFF") == "ON"
               ? NodeState::Ready
               : NodeState::NotReady;
}

} // namespace

std::unique_ptr<st_mysql, Connection::Closer> Connection::connectTo(const QString &host,
                                                                    unsigned int port)
{
    std::unique_ptr<st_mysql, Closer> handle(mysql_init(nullptr));
    if (!handle)
        throw vk::Error(QStringLiteral("Out of memory"));
    const unsigned int timeout = 10;
    mysql_options(handle.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, "cp1250");
    if (m_nonBlocking)
        mysql_options(handle.get(), MYSQL_OPT_NONBLOCK, nullptr);
    if (m_settings.readTimeoutSeconds > 0)
        mysql_options(handle.get(), MYSQL_OPT_READ_TIMEOUT, &m_settings.readTimeoutSeconds);
    if (m_settings.writeTimeoutSeconds > 0)
        mysql_options(handle.get(), MYSQL_OPT_WRITE_TIMEOUT, &m_settings.writeTimeoutSeconds);
    if (m_settings.socket.isEmpty()) {
        // as on the workstations the program was made for: "localhost" and a port mean TCP to
        // that port, not the local socket of whatever server the client library finds
        const unsigned int tcp = MYSQL_PROTOCOL_TCP;
        mysql_options(handle.get(), MYSQL_OPT_PROTOCOL, &tcp);
    }

    const QByteArray hostName = cp1250::encode(host);
    const QByteArray user = cp1250::encode(m_settings.user);
    const QByteArray password = cp1250::encode(m_settings.password);
    const QByteArray database = cp1250::encode(m_settings.database);
    const QByteArray socket = m_settings.socket.toLocal8Bit();
    if (!mysql_real_connect(handle.get(), hostName.constData(), user.constData(),
                            password.constData(), database.constData(), port,
                            socket.isEmpty() ? nullptr : socket.constData(),
                            CLIENT_MULTI_STATEMENTS)) {
        throw DbError(
            mysql_errno(handle.get()),
            QStringLiteral("Nelze se připojit k databázovému serveru %1 (databáze %2, uživatel "
                           "%3): zkontrolujte, že server běží a že IP, SQLport, Database, User a "
                           "Password v kavrid05.ini jsou správné. ")
                    .arg(addressText(host, port), m_settings.database, m_settings.user) +
                cp1250::decode(mysql_error(handle.get()), qstrlen(mysql_error(handle.get()))));
    }
    const NodeState state = nodeState(handle.get());
    if (state == NodeState::NotReady)
        throw DbError(ER_UNKNOWN_COM_ERROR,
                      QStringLiteral("Uzel clusteru %1 není připraven (není v primární "
                                     "komponentě).")
                          .arg(addressText(host, port)));
    m_clusterNode = state == NodeState::Ready;
    return handle;
}

void Connection::open()
{
    if (isOpen())
        return;
    close(); // a connection the server dropped
    QList<Address> addresses = m_settings.socket.isEmpty()
                                   ? addressesOf(m_settings)
                                   : QList<Address>{{m_settings.host, m_settings.port}};
    // after a node was lost midway the ones after it come first, it last
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        if (addressText(addresses[i].host, addresses[i].port) == m_left) {
            std::rotate(addresses.begin(), addresses.begin() + i + 1, addresses.end());
            break;
        }
    }
    const QString servedBefore = m_answered;
    std::unique_ptr<st_mysql, Closer> handle;
    for (qsizetype i = 0; i < addresses.size() && !handle; ++i) {
        try {
            handle = connectTo(addresses[i].host, addresses[i].port);
            m_answered = m_settings.socket.isEmpty()
                             ? addressText(addresses[i].host, addresses[i].port)
                             : m_settings.socket;
        } catch (const DbError &) {
            if (i + 1 == addresses.size())
                throw; // the last one's error: none of them answered
        }
    }
    m_handle = std::move(handle);
    if (!m_left.isEmpty() && m_answered != servedBefore)
        Q_EMIT servedBy(m_answered);
    try {
        send("SET CHARACTER SET cp1250");
        send(sqlMode(m_strictWrites));
        send("SET names cp1250");
        if (m_causalReads && m_clusterNode) // a node taken over midway reads causally too
            send("set session wsrep_sync_wait=1");
        if (!m_autoCommit && mysql_autocommit(m_handle.get(), false))
            fail();
    } catch (...) {
        m_handle.reset();
        throw;
    }
}

// An empty mode: double-quoted text and backslash escapes as the program's statements expect.
// Strict adds only the refusal of values a column cannot hold.
QByteArrayView Connection::sqlMode(bool strict)
{
    return strict ? "set @@session.sql_mode='STRICT_ALL_TABLES'" : "set @@session.sql_mode=''";
}

bool Connection::answers()
{
    return isOpen() && mysql_ping(m_handle.get()) == 0;
}

void Connection::leaveNode()
{
    m_left = m_answered;
    close();
}

void Connection::close()
{
    if (!m_handle)
        return;
    Q_EMIT aboutToClose();
    m_handle.reset();
    m_lost = false;
}

void Connection::ensureOpen()
{
    if (!isOpen())
        open();
}

void Connection::fail(QByteArrayView statement)
{
    const unsigned int code = mysql_errno(m_handle.get());
    // a lost server is let go at the next statement, which connects anew; closing here would
    // pull the handle from under a result still being read
    m_lost = isConnectionLost(code);
    const char *message = mysql_error(m_handle.get());
    throw DbError(code, cp1250::decode(message, qstrlen(message)),
                  cp1250::decode(statement.data(), statement.size()));
}

void Connection::send(QByteArrayView statement)
{
    sendBatch({statement.toByteArray()}, {});
}

// Drains every result the batch produced (the next query is refused otherwise), handing each,
// in order, to take; a statement without rows hands a null result. The first statement the
// server refuses ends the batch with its error.
void Connection::sendBatch(const QList<QByteArray> &statements,
                           const std::function<void(st_mysql_res *)> &take, qsizetype *completed)
{
    const auto failAt = [&](qsizetype index) {
        if (completed)
            *completed = index;
        fail(statements.value(std::min(index, statements.size() - 1)));
    };
    const QByteArray batch = statements.join(";\n");
    if (mysql_real_query(m_handle.get(), batch.constData(), batch.size()))
        failAt(0);
    for (qsizetype index = 0;; ++index) {
        ResultHandle result(mysql_store_result(m_handle.get()));
        if (!result && mysql_field_count(m_handle.get()) > 0)
            failAt(index);
        if (take)
            take(result.get());
        const int more = mysql_next_result(m_handle.get());
        if (more > 0)
            failAt(index + 1);
        if (more < 0)
            break;
    }
    if (completed)
        *completed = statements.size();
}

void Connection::execBatch(const QList<QByteArray> &statements, qsizetype *completed)
{
    if (completed)
        *completed = 0;
    if (statements.isEmpty())
        return;
    ensureOpen();
    sendBatch(statements, {}, completed);
}

void Connection::exec(const QString &statement)
{
    execEncoded(cp1250::encode(statement));
}

void Connection::execEncoded(QByteArrayView statement)
{
    requireSingle(statement);
    ensureOpen();
    send(statement);
}

// The connection carries several statements in one round trip for the program's own batches;
// a statement, a query or a look-up sent alone is one statement, whatever text went into it.
void Connection::requireSingle(QByteArrayView statement)
{
    if (!isSingleStatement(statement))
        throw vk::Error(QStringLiteral("Odmítnuto: text obsahuje víc příkazů SQL oddělených "
                                       "středníkem, poslat lze jen jeden.\n%1")
                            .arg(cp1250::decode(statement.data(), statement.size())));
}

std::vector<ResultSet> Connection::queries(const QStringList &statements)
{
    std::vector<ResultSet> results;
    if (statements.isEmpty())
        return results;
    ensureOpen();
    QList<QByteArray> encoded;
    for (const QString &statement : statements) {
        encoded << cp1250::encode(statement);
        requireSingle(encoded.last());
    }
    sendBatch(encoded, [&results](MYSQL_RES *result) {
        ResultSet rows(result ? columnsOf(result) : QList<Column>());
        while (MYSQL_ROW row = result ? mysql_fetch_row(result) : nullptr)
            rows.appendRow(row, mysql_fetch_lengths(result));
        results.push_back(std::move(rows));
    });
    return results;
}

QList<ServerWarning> Connection::warnings()
{
    QList<ServerWarning> found;
    if (!m_handle || mysql_warning_count(m_handle.get()) == 0)
        return found;
    const ResultSet shown = query(QStringLiteral("SHOW WARNINGS"));
    for (int row = 0; row < shown.rowCount(); ++row)
        found.append({int(shown.toInteger(row, 1)), shown.text(row, 2)});
    return found;
}

ResultSet Connection::query(const QString &statement)
{
    const QByteArray encoded = cp1250::encode(statement);
    requireSingle(encoded);
    ensureOpen();
    if (mysql_real_query(m_handle.get(), encoded.constData(), encoded.size()))
        fail(encoded);
    ResultHandle result(mysql_use_result(m_handle.get()));
    if (!result) {
        if (mysql_field_count(m_handle.get()) > 0)
            fail(encoded);
        return ResultSet();
    }
    ResultSet rows(columnsOf(result.get()));
    while (MYSQL_ROW row = mysql_fetch_row(result.get()))
        rows.appendRow(row, mysql_fetch_lengths(result.get()));
    if (mysql_errno(m_handle.get()))
        fail(encoded);
    return rows;
}

} // namespace db
