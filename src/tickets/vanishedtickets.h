#pragma once

#include "ticketrow.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace db {
class Connection;
}

namespace tickets {

class TicketListing;

// The tickets a walk is about to write, as the list shows them, to name afterwards those another
// workstation deleted meanwhile: an UPDATE of a deleted ticket changes nothing and says nothing.
class WalkedTickets {
public:
    explicit WalkedTickets(TicketListing &listing);

    // The numbers (CISLODOKLA) of those the list's table no longer holds.
    QStringList vanished(db::Connection &connection) const;
    // "Vážní listy … mezitím smazala jiná stanice …" for them; empty when none vanished.
    static QString vanishedMessage(const QStringList &numbers);

private:
    QString m_table;
    QList<QPair<TicketId, QString>> m_tickets; // id, number
};

} // namespace tickets
