#pragma once

#include "db/resultset.h"
#include "db/script.h"
#include "tickets/ticketrow.h"

#include <QList>
#include <functional>

namespace db {
class Connection;
}

namespace tickets {
class TicketListing;
}

// "Dosadit Kč": each selected ticket gets its own script of updates from the address book and
// both price lists. The program only looks values up and writes them as literals; the server
// computes every column from them.
namespace pricing {

// A ticket the settlement left without a price or a total, and why.
struct UnpricedTicket {
    QString number; // CISLODOKLA
    QString reason; // "nečistoty neuvedeny", "bez ceníku", a value the server refused
};

// What the settlement looks up for one ticket, in one batch: none of the look-ups writes, so
// all see the ticket as it was. Each holds the rows found (the first is the one used).
struct SettlementLookups {
    db::ResultSet partner;  // adresar by KODPAR
    db::ResultSet drying;   // vazlabcens "S" by moisture
    db::ResultSet cleaning; // vazlabcens "Č" by impurities
    db::ResultSet base;     // vazlabcenik by commodity: the base moisture
    db::ResultSet price;    // vazlabcenik by commodity and quality
};
SettlementLookups lookUpSettlement(db::Connection &connection, const tickets::TicketRow &ticket);
// The look-ups of many tickets in one round trip, in their order.
std::vector<SettlementLookups> lookUpSettlements(db::Connection &connection,
                                                 const QList<tickets::TicketRow> &tickets);

// The columns a ticket's settlement script writes.
const QStringList &settlementColumns();
// Whether the ticket's price is corrected by its moisture: the commodity "62" exactly.
bool correctedByMoisture(const tickets::TicketRow &ticket);
// What the settlement's changes are called in the tickets' history.
QString settlementAction();

// One ticket's script from its look-ups. table: vazlab, or vazlab_arch in the archive view.
// `unpriced`, when given, says why the ticket will end without NCCELKEM or with NC 0; empty when
// it will not.
db::Script settlementScript(const tickets::TicketRow &ticket, const SettlementLookups &found,
                            const QString &table, QString *unpriced = nullptr);
// The same, looking up first.
db::Script settlementScript(db::Connection &connection, const tickets::TicketRow &ticket,
                            const QString &table, QString *unpriced = nullptr);

// Settles the list's selected tickets in list order, each by its own transaction, in batches
// of tickets per round trip; the list then stands on its last row, refreshed. A failure leaves
// the tickets settled before settled, rolls back the failing ticket's script and leaves its row
// current. Gives the tickets left without a price.
QList<UnpricedTicket> assignPrices(tickets::TicketListing &listing, db::Connection &connection);

// The same for tickets given by id (the command line), in the order given; `settledCount` is
// told after each ticket how many are settled.
QList<UnpricedTicket> settleTickets(db::Connection &connection, const QList<tickets::TicketId> &ids,
                                    bool archive,
                                    const std::function<void(int)> &settledCount = {});

// A ticket's row by its id, as the settlement reads it; a missing ticket is an error naming it.
db::ResultSet ticketById(db::Connection &connection, const QString &table, tickets::TicketId id);

// One message for them all: "Bez ceny zůstaly vážní listy: …", a line each.
QString unpricedMessage(const QList<UnpricedTicket> &tickets);

} // namespace pricing
