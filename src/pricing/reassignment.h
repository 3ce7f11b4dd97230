#pragma once

#include "db/script.h"
#include "tickets/ticketrow.h"

#include <QDate>
#include <QList>

namespace db {
class Connection;
}

namespace tickets {
class TicketListing;
}

// "Zapsat fakturu" and "Změnit sklad": one value into every selected ticket, one script and
// one transaction for all of them, in list order; the list then stands refreshed on its last
// row.
namespace pricing {

db::Script invoiceScript(const QString &table, const QList<tickets::TicketId> &ids,
                         const QString &number, const QDate &date);
db::Script warehouseScript(const QString &table, const QList<tickets::TicketId> &ids,
                           const QString &warehouse);

// An empty or impossible invoice date is refused before anything is written.
void writeInvoice(tickets::TicketListing &listing, db::Connection &connection,
                  const QString &number, const QDate &date);
void changeWarehouse(tickets::TicketListing &listing, db::Connection &connection,
                     const QString &warehouse);

} // namespace pricing
