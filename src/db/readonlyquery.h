#pragma once

#include "resultset.h"

#include <QString>

namespace db {

class Connection;

// A query a user wrote or shaped (a template's query, a typed filter) only reads: it must be one
// SELECT (or WITH … SELECT) without INTO, else it is refused in Czech before anything is sent.
void requireReadOnlySelect(const QString &statement);

// Such a query, run in a read-only transaction, so that nothing it calls (a function with side
// effects) can write either.
ResultSet readOnlyQuery(Connection &connection, const QString &statement);

} // namespace db
