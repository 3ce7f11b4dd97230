/*
 * Sorts error numbers into two classes. One is failures worth trying again later: connection
 * trouble, a lost server, or a lock timeout or deadlock. The other, narrower class is the node
 * going away mid-work.
 */
#include "dberror.h"

#include <errmsg.h>
#include <mysqld_error.h>

namespace db {

bool DbError::isTransient() const
{
    switch (m_code) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
    case ER_LOCK_WAIT_TIMEOUT:
    case ER_LOCK_DEADLOCK:
    case ER_UNKNOWN_COM_ERROR: // a cluster node that is not ready yet
        return true;
    default: return false;
    }
}

bool DbError::isNodeLost() const
{
    switch (m_code) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
    case ER_UNKNOWN_COM_ERROR: return true;
    // The primary-component refusal is recognised by the server's text, whatever its number.
    default: return message().contains(QStringLiteral("Not connected to Primary Component"));
    }
}

} // namespace db
