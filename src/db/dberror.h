#pragma once

#include "error.h"

namespace db {

// A failure reported by the server or the client library, with its error number and, when a
// statement was refused, that statement's text (for the dumps and for whoever has to find it).
class DbError : public vk::Error {
public:
    DbError(unsigned int code, const QString &message, QString statement = QString())
        : vk::Error(message)
        , m_code(code)
        , m_statement(std::move(statement))
    {
    }

    unsigned int code() const { return m_code; }
    const QString &statement() const { return m_statement; }
    // The server could not be reached, went away, or gave up waiting for a lock: the same work
    // may well succeed a little later.
    bool isTransient() const;
    // The node the connection reached left the cluster's primary component or went away in the
    // middle of the work (1047, a replication fragment refused for want of the primary
    // component, a lost connection): the transaction is void there, and the work may be done
    // again on another node.
    bool isNodeLost() const;

private:
    unsigned int m_code;
    QString m_statement;
};

} // namespace db
