#pragma once

#include "priceassignment.h"

namespace tickets {
class ChangeHistory;
}

namespace pricing {

// How many tickets share one round trip of look-ups and one of scripts.
inline constexpr int SettlementBatchSize = 250;

// Settles these tickets in order, a batch at a time: the look-ups of a batch go to the server
// together, then the scripts of its tickets, each still its own transaction. The server stops at
// the first statement it refuses: the tickets before stay settled (`settled` counts them), the
// failing ticket's transaction is rolled back and its error thrown, naming it. A ticket refused
// for a conflict with another commit is sent again with those after it. `progress` is told the
// count after each batch.
void settleInBatches(db::Connection &connection, const QList<tickets::TicketRow> &tickets,
                     const QString &table, const tickets::ChangeHistory &history,
                     QList<UnpricedTicket> &unpriced, int &settled,
                     const std::function<void(int)> &progress = {});

} // namespace pricing
