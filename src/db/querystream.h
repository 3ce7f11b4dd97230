#pragma once

#include "connection.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

namespace db {

// One query whose rows are read as they arrive, on a connection of its own, so that the
// program's connection stays free for other statements meanwhile. start() sends the statement
// and returns; the server's answer (its columns, once it has a first row to send: after sorting,
// say) comes with answered(), a refusal with failed(); the rows then arrive while the event loop
// runs, a slice at a time, or all at once with finish().
//
// The connection is made with the settings given to start(), anew when they change, and kept
// between reads. On a cluster node its reads are causal: they see every write committed before.
class QueryStream : public QObject {
    Q_OBJECT
public:
    explicit QueryStream(QObject *parent = nullptr);
    ~QueryStream() override;

    // Any read in progress is cancelled first. Text holding more than one statement, or a server
    // out of reach, throws here.
    void start(const ConnectionSettings &settings, const QString &statement);
    // Where the rows go, from answered() on; `rows` must keep the columns answered and outlive
    // the read.
    void readInto(ResultSet &rows);
    bool isReading() const { return m_phase != Phase::Idle; }
    // Takes the read to its end at once, holding the caller; throws what the read met.
    void finish();
    // Takes the read one slice further now, holding the caller for as long as a slice lasts.
    void readSlice();
    // Stops the read in progress: its connection is closed and the server told to stop (the
    // next start() connects anew).
    void cancel();

Q_SIGNALS:
    void answered(const QList<db::Column> &columns);
    void rowsArrived();
    void finished();
    void failed(const QString &message);

private:
    st_mysql *handle() const { return m_connection.m_handle.get(); }
    enum class Phase { Idle, Answering, Reading };

    void continueReading(int events);
    void readSlice(int events, qint64 sliceNanoseconds);
    void advance(int events, qint64 sliceNanoseconds);
    bool takeAnswer(int events);
    void noteTimeout();
    int pollServer(qint64 nanoseconds) const;
    void waitForServer();
    void stopWaiting();
    void endRead();
    void stopServerThread(unsigned long thread);

    Connection m_connection;
    QByteArray m_statement;
    Phase m_phase = Phase::Idle;
    ResultSet *m_rows = nullptr;
    struct st_mysql_res *m_result = nullptr;
    int m_waitingFor = 0;       // what a suspended fetch waits for (MYSQL_WAIT_…); 0: none
    QDeadlineTimer m_timeoutAt; // when the client library gives up waiting, if it does
    quint64 m_readNumber = 0;   // tells a read from the one started in its signal's slot
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_timeout; // the client library's own read timeout, while it waits
    QTimer m_nextSlice;
};

} // namespace db
