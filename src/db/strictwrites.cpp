/*
 * Switches the session to the strict sql_mode for as long as a StrictWrites lives and sets the
 * connection's m_strictWrites flag alongside it; isRefusedValue separates the server's
 * refused-value error codes from other errors.
 */
#include "strictwrites.h"

#include "connection.h"
#include "error.h"

#include <mysqld_error.h>

namespace db {

StrictWrites::StrictWrites(Connection &connection)
    : m_connection(connection)
{
    m_connection.open();
    m_connection.execEncoded(Connection::sqlMode(true));
    // Set only after the mode was sent, so a failed send leaves the flag off and no destructor
    // runs.
    m_connection.m_strictWrites = true;
}

StrictWrites::~StrictWrites()
{
    m_connection.m_strictWrites = false;
    if (!m_connection.isOpen())
        return; // a new session starts without
    try {
        m_connection.execEncoded(Connection::sqlMode(false));
    } catch (const vk::Error &) {
        // the connection went away: its next session starts without
    }
}

bool isRefusedValue(int errorCode)
{
    return errorCode == ER_WARN_DATA_OUT_OF_RANGE || errorCode == ER_DATA_TOO_LONG ||
           errorCode == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD ||
           errorCode == ER_TRUNCATED_WRONG_VALUE || errorCode == WARN_DATA_TRUNCATED;
}

} // namespace db
