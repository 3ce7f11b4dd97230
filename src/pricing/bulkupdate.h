#pragma once

#include "db/script.h"
#include "tickets/ticketrow.h"

#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

namespace tickets {
class TicketListing;
}

namespace pricing {

// One script writing the same assignments into every ticket given, in their order:
// "BEGIN;", then per ticket "UPDATE <table>", the assignment lines, " WHERE id = <id>", ";",
// and "commit;".
db::Script bulkUpdateScript(const QString &table, const QList<tickets::TicketId> &ids,
                            const QStringList &assignments);

// Runs a script written for the selected tickets, their change history written with it under
// `action`; the list then stands refreshed on its last row. A failure leaves the list as it was
// read.
void runForSelected(tickets::TicketListing &listing, db::Connection &connection,
                    const db::Script &script, const QString &action);

} // namespace pricing
