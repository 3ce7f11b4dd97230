#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tickets {
class TicketRow;
}

namespace pricing {

struct SettlementLookups;

// The lines of "Rozpis ceny" that work one ticket's settlement out: each states its inputs as
// printed before and its result, so that a reader recomputes every line with a calculator; a
// rounding is named where it happens, a missing reading is called missing. `today` holds the
// columns as the settlement writes them (the server's results); empty when it would refuse.
QStringList settlementLines(const tickets::TicketRow &ticket, const SettlementLookups &found,
                            const QMap<QString, QString> &today);

// Why a ticket ends without a total or with the price 0 ("nečistoty neuvedeny", "bez ceníku");
// empty when it gets a price.
QString unpricedReason(const tickets::TicketRow &ticket, bool priceFound);

} // namespace pricing
