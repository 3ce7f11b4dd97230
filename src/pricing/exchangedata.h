#pragma once

#include "db/script.h"
#include "db/tableeditor.h"
#include "tickets/ticketrow.h"

#include <QList>

namespace db {
class Connection;
}

namespace tickets {
class TicketListing;
}

namespace pricing {

// The commodity-exchange data that "Doplnění údajů burzy" writes into every selected ticket.
struct ExchangeData {
    QString firm;             // FIRMA_BURZA
    QString contract;         // KONTRAKT_BURZA
    double purchasePrice = 0; // NC_BURZA
    double sellingPrice = 0;  // PC_BURZA
    QString currency;         // MENA_BURZA
    QString notes[3];         // POZN1_BURZA … POZN3_BURZA

    static ExchangeData of(const tickets::TicketRow &ticket);
    // The columns it is written to.
    static const QStringList &columns();
};

db::Script exchangeScript(const QString &table, const QList<tickets::TicketId> &ids,
                          const ExchangeData &data);

// One script for all selected tickets in list order; then the list refreshed on its last row.
// The values were shown from one ticket's `shown` columns: when another workstation has changed
// them since, nothing is written (db::RowChangedError).
void writeExchangeData(tickets::TicketListing &listing, db::Connection &connection,
                       const ExchangeData &data, const db::RowAsRead &shown);

} // namespace pricing
