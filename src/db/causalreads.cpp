#include "causalreads.h"

#include "connection.h"
#include "error.h"

namespace db {

CausalReads::CausalReads(Connection &connection)
    : m_connection(connection)
{
    m_connection.open();
    if (!m_connection.isClusterNode())
        return;
    m_connection.exec(QStringLiteral("set session wsrep_sync_wait=1"));
    m_connection.m_causalReads = true;
    m_set = true;
}

CausalReads::~CausalReads()
{
    if (!m_set)
        return;
    m_connection.m_causalReads = false;
    if (!m_connection.isOpen())
        return; // a new session starts without
    try {
        m_connection.exec(QStringLiteral("set session wsrep_sync_wait=0"));
    } catch (const vk::Error &) {
        // the connection went away: its next session starts without
    }
}

} // namespace db
