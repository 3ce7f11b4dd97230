#include "transaction.h"

#include "connection.h"

namespace db {

Transaction::Transaction(Connection &connection, QByteArrayView beginStatement)
    : m_connection(connection)
{
    m_connection.execEncoded(beginStatement);
    m_active = true;
}

Transaction::Transaction(Connection &connection, BegunByCaller)
    : m_connection(connection)
    , m_active(true)
{
}

Transaction::~Transaction()
{
    // a closed connection has taken its transaction with it; reopening it to roll back is moot
    if (!m_active || !m_connection.isOpen())
        return;
    try {
        m_connection.execEncoded("ROLLBACK");
    } catch (...) {
        // the failure that brought us here is the one to report
    }
}

void Transaction::end(QByteArrayView statement)
{
    m_connection.execEncoded(statement);
    m_active = false;
}

} // namespace db
