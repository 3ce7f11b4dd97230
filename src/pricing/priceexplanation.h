#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
namespace tickets {
class TicketRow;
}

namespace pricing {

struct SettlementLookups;

// "Rozpis ceny": how the settlement prices one ticket, in lines the farmer can follow. It runs
// the settlement's own look-ups and its own script, in a transaction that is rolled back, so
// every figure is the one "Dosadit Kč" would write today; no rule is written twice.
struct PriceExplanation {
    QStringList lines;
    QMap<QString, QString> today;  // the columns the settlement writes, as it would write them
    QMap<QString, QString> stored; // the same columns as the ticket holds them
    bool settledBefore = false;    // the ticket has a price already
    bool differs = false;          // today's lists give other values than the ticket holds
    QString refusal; // why the server would refuse the settlement (a value its column cannot hold)
};

PriceExplanation explainSettlement(db::Connection &connection, const tickets::TicketRow &ticket,
                                   const QString &table);
// The same with the ticket's look-ups already made (lookUpSettlements, many tickets at once).
PriceExplanation explainSettlement(db::Connection &connection, const tickets::TicketRow &ticket,
                                   const SettlementLookups &found, const QString &table);

} // namespace pricing
