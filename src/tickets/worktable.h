#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace tickets {

// "tmp" + number + "vala", written in statements as it stands: the workstation number is
// letters and digits only (checked where the settings are read).
QString workTableName(const QString &stationNo);
// Quoted as an identifier: backquotes around, a backquote inside doubled.
QString identifier(const QString &name);
// The two statements that make the workstation's work table anew as an empty copy of vazlab's
// columns (no keys, `id` defaulting to 0). Sent one after the other. The table is temporary, one
// per connection: two workstations given the same number (or none, both "00") cannot empty or
// refill each other's table between two statements, also not on a cluster, where a server-side
// lock would hold on one node only. It lives until the connection closes.
QStringList workTableStatements(const QString &stationNo);
void recreateWorkTable(db::Connection &connection, const QString &stationNo);

} // namespace tickets
