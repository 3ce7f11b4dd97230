#include "querystream.h"

#include "cp1250.h"
#include "dberror.h"
#include "resultcolumns.h"

#include <QElapsedTimer>
#include <mysql.h>
#include <optional>
#include <poll.h>

namespace db {

namespace {

// A slice of reading holds the event loop this long at most, so that the grid paints and the
// keyboard answers while rows arrive; within a slice it waits for the server as needed.
constexpr qint64 SliceNanoseconds = 15'000'000;
// The first rows show as soon as they are here.
constexpr qint64 FirstSliceNanoseconds = 2'000'000;

} // namespace

QueryStream::QueryStream(QObject *parent)
    : QObject(parent)
{
    m_connection.m_nonBlocking = true;
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { continueReading(MYSQL_WAIT_TIMEOUT); });
    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    connect(&m_nextSlice, &QTimer::timeout, this, [this] { continueReading(0); });
}

QueryStream::~QueryStream()
{
    cancel();
}

void QueryStream::start(const ConnectionSettings &settings, const QString &statement)
{
    cancel();
    if (!(m_connection.settings() == settings)) {
        m_connection.close();
        m_connection.setSettings(settings);
    }
    m_statement = cp1250::encode(statement);
    Connection::requireSingle(m_statement);
    // a node that died (or dropped the connection) since the last read is left for the next
    if (m_connection.isOpen() && !m_connection.answers())
        m_connection.leaveNode();
    const bool opened = !m_connection.isOpen();
    m_connection.ensureOpen();
    // it only reads lists: nothing a list's statement calls (a filter's function) can write
    if (opened)
        m_connection.send("SET SESSION TRANSACTION READ ONLY");
    // this connection only reads lists: on a cluster every one of its reads waits for the
    // writes committed before it anywhere (the program's writes included)
    if (m_connection.isClusterNode())
        m_connection.send("set session wsrep_sync_wait=1");
    ++m_readNumber;
    m_phase = Phase::Answering;
    m_waitingFor = 0;
    const auto socket = qintptr(mysql_get_socket(handle()));
    m_readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    m_writable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
    m_readable->setEnabled(false);
    m_writable->setEnabled(false);
    connect(m_readable.get(), &QSocketNotifier::activated, this,
            [this] { continueReading(MYSQL_WAIT_READ); });
    connect(m_writable.get(), &QSocketNotifier::activated, this,
            [this] { continueReading(MYSQL_WAIT_WRITE); });
    // the server answers with the columns only once it has the first row (after sorting, say)
    m_nextSlice.start();
}

void QueryStream::readInto(ResultSet &rows)
{
    if (m_phase != Phase::Reading)
        return;
    m_rows = &rows;
    m_nextSlice.start();
}

void QueryStream::continueReading(int events)
{
    stopWaiting();
    if (isReading())
        readSlice(events,
                  m_rows && m_rows->rowCount() > 0 ? SliceNanoseconds : FirstSliceNanoseconds);
}

void QueryStream::readSlice()
{
    continueReading(0);
}

void QueryStream::finish()
{
    while (isReading() && (m_phase == Phase::Answering || m_rows)) {
        stopWaiting();
        readSlice(0, -1);
    }
}

void QueryStream::readSlice(int events, qint64 sliceNanoseconds)
{
    const quint64 read = m_readNumber;
    const Phase phase = m_phase;
    ResultSet *const rows = m_rows;
    const int before = rows ? rows->rowCount() : 0;
    try {
        advance(events, sliceNanoseconds);
    } catch (const vk::Error &error) {
        if (sliceNanoseconds < 0)
            throw;
        Q_EMIT failed(error.message());
        return;
    }
    if (phase == Phase::Answering && m_phase != Phase::Answering) {
        Q_EMIT answered(m_result ? columnsOf(m_result) : QList<Column>());
        if (read == m_readNumber && m_phase == Phase::Idle)
            Q_EMIT finished();
        return;
    }
    const bool ended = m_phase == Phase::Idle;
    if (!ended)
        waitForServer();
    if (rows && rows->rowCount() > before)
        Q_EMIT rowsArrived();
    if (ended && read == m_readNumber)
        Q_EMIT finished();
}

// Takes the read as far as it goes within the slice (a negative slice: to its end), waiting for
// the server within the slice: the answer to the statement (then returns, for the rows to be
// given a place), or rows. A slice that ends while the server is awaited leaves the call
// suspended, to be continued with the events it waited for.
void QueryStream::advance(int events, qint64 sliceNanoseconds)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] {
        return sliceNanoseconds < 0 ? qint64(-1)
                                    : std::max<qint64>(0, sliceNanoseconds - clock.nsecsElapsed());
    };
    while (m_phase == Phase::Answering || (m_phase == Phase::Reading && m_rows)) {
        if (m_waitingFor != 0 && events == 0) {
            events = pollServer(left());
            if (events == 0 && sliceNanoseconds >= 0)
                return;
            if (events == 0)
                continue;
        }
        if (m_phase == Phase::Answering) {
            if (takeAnswer(std::exchange(events, 0)))
                return;
            continue;
        }
        MYSQL_ROW row = nullptr;
        m_waitingFor = m_waitingFor != 0 ? mysql_fetch_row_cont(&row, m_result, events)
                                         : mysql_fetch_row_start(&row, m_result);
        events = 0;
        if (m_waitingFor != 0) {
            noteTimeout();
            continue;
        }
        if (!row) {
            endRead();
            return;
        }
        m_rows->appendRow(row, mysql_fetch_lengths(m_result));
        if (sliceNanoseconds >= 0 && left() == 0)
            return;
    }
}

// Sends the statement or goes on waiting for the answer; whether it has come.
bool QueryStream::takeAnswer(int events)
{
    int refused = 0;
    m_waitingFor = m_waitingFor != 0
                       ? mysql_real_query_cont(&refused, handle(), events)
                       : mysql_real_query_start(&refused, handle(), m_statement.constData(),
                                                m_statement.size());
    if (m_waitingFor != 0) {
        noteTimeout();
        return false;
    }
    if (!refused) {
        m_result = mysql_use_result(handle());
        refused = !m_result && mysql_field_count(handle()) > 0;
    }
    if (refused)
        endRead();
    m_phase = m_result ? Phase::Reading : Phase::Idle;
    return true;
}

void QueryStream::noteTimeout()
{
    if (m_waitingFor & MYSQL_WAIT_TIMEOUT)
        m_timeoutAt.setRemainingTime(qint64(mysql_get_timeout_value_ms(handle())));
}

// What happened of what the suspended fetch waits for, within this many nanoseconds (negative:
// as long as it takes); 0 when nothing did.
int QueryStream::pollServer(qint64 nanoseconds) const
{
    pollfd watched{mysql_get_socket(handle()), 0, 0};
    if (m_waitingFor & MYSQL_WAIT_READ)
        watched.events |= POLLIN;
    if (m_waitingFor & MYSQL_WAIT_WRITE)
        watched.events |= POLLOUT;
    if (m_waitingFor & MYSQL_WAIT_EXCEPT)
        watched.events |= POLLPRI;
    qint64 milliseconds = nanoseconds < 0 ? -1 : nanoseconds / 1'000'000;
    if (m_waitingFor & MYSQL_WAIT_TIMEOUT) {
        const qint64 toTimeout = m_timeoutAt.remainingTime();
        milliseconds = milliseconds < 0 ? toTimeout : std::min(milliseconds, toTimeout);
    }
    if (poll(&watched, 1, int(milliseconds)) > 0) {
        int events = 0;
        if (watched.revents & (POLLIN | POLLHUP | POLLERR))
            events |= MYSQL_WAIT_READ;
        if (watched.revents & POLLOUT)
            events |= MYSQL_WAIT_WRITE;
        if (watched.revents & POLLPRI)
            events |= MYSQL_WAIT_EXCEPT;
        return events & (m_waitingFor | MYSQL_WAIT_READ);
    }
    return (m_waitingFor & MYSQL_WAIT_TIMEOUT) && m_timeoutAt.hasExpired() ? MYSQL_WAIT_TIMEOUT : 0;
}

// Back to the event loop until the server sends more, or at once when rows are already here.
void QueryStream::waitForServer()
{
    if (m_waitingFor == 0) {
        m_nextSlice.start();
        return;
    }
    m_readable->setEnabled((m_waitingFor & (MYSQL_WAIT_READ | MYSQL_WAIT_EXCEPT)) != 0);
    m_writable->setEnabled((m_waitingFor & MYSQL_WAIT_WRITE) != 0);
    if (m_waitingFor & MYSQL_WAIT_TIMEOUT)
        m_timeout.start(int(std::max<qint64>(0, m_timeoutAt.remainingTime())));
}

void QueryStream::stopWaiting()
{
    m_nextSlice.stop();
    m_timeout.stop();
    if (m_readable)
        m_readable->setEnabled(false);
    if (m_writable)
        m_writable->setEnabled(false);
}

// The last row has been read, or the server ended the read (or refused the statement) with an
// error.
void QueryStream::endRead()
{
    std::optional<DbError> error;
    if (mysql_errno(handle()) != 0) {
        try {
            m_connection.fail(m_statement);
        } catch (const DbError &failure) {
            error = failure;
        }
    }
    if (m_result)
        mysql_free_result(std::exchange(m_result, nullptr));
    m_rows = nullptr;
    m_phase = Phase::Idle;
    if (error)
        throw *error;
}

// A server thread sending to a connection that went away goes on until its write times out (a
// minute), holding its table and working for nobody; it is told to stop instead, over a
// connection of the moment to the same server. Best effort: a thread that ended by itself or a
// server out of reach leaves nothing to stop.
void QueryStream::stopServerThread(unsigned long thread)
{
    ConnectionSettings settings = m_connection.settings();
    if (settings.socket.isEmpty())
        settings.host = m_connection.answeredBy();
    Connection control;
    control.setSettings(settings);
    try {
        control.exec(QStringLiteral("KILL ") + QString::number(thread));
    } catch (const vk::Error &) {
    }
}

void QueryStream::cancel()
{
    stopWaiting();
    if (!isReading())
        return;
    ++m_readNumber;
    stopServerThread(mysql_thread_id(handle()));
    // shutting the socket down ends a suspended call and the skipping of the rows still to come
    // at once, with an error
    mariadb_cancel(handle());
    while (m_waitingFor != 0) {
        if (m_phase == Phase::Answering) {
            int refused = 0;
            m_waitingFor = mysql_real_query_cont(&refused, handle(), m_waitingFor);
        } else {
            MYSQL_ROW row = nullptr;
            m_waitingFor = mysql_fetch_row_cont(&row, m_result, m_waitingFor);
        }
    }
    if (m_result)
        mysql_free_result(std::exchange(m_result, nullptr));
    m_rows = nullptr;
    m_phase = Phase::Idle;
    m_connection.close();
}

} // namespace db
