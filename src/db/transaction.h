#pragma once

#include <QByteArrayView>

namespace db {

class Connection;

// A transaction on the connection that is rolled back unless it is committed: the work of a
// failing operation is undone however it leaves the scope.
//
//     db::Transaction transaction(connection);
//     connection.exec(...);
//     transaction.commit();
class Transaction {
public:
    explicit Transaction(Connection &connection, QByteArrayView beginStatement = "BEGIN");
    // For a caller that sends the BEGIN itself, in one batch with the statements after it.
    struct BegunByCaller {};
    Transaction(Connection &connection, BegunByCaller);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit() { end("COMMIT"); }
    void rollback() { end("ROLLBACK"); }
    // Ends it with a statement of the caller's own spelling ("commit", "ROLLBACK WORK").
    void end(QByteArrayView statement);
    // Leaves the transaction open on the connection for statements that follow; nothing is sent.
    void release() { m_active = false; }
    bool isActive() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = false;
};

} // namespace db
