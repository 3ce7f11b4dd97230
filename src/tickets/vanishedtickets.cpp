/*
 * Remembers the id and CISLODOKLA number of each selected ticket before a walk writes them;
 * afterwards asks the table which of those ids it still holds and reports the numbers of the rest.
 * The constructor waits for every row, so the selection covers the whole list.
 */
#include "vanishedtickets.h"

#include "db/connection.h"
#include "ticketlisting.h"

#include <QSet>

namespace tickets {

WalkedTickets::WalkedTickets(TicketListing &listing)
    : m_table(listing.table())
{
    listing.waitForAllRows();
    for (const TicketRow &row : listing.selectedRows())
        m_tickets.append({row.id(), row.text(QStringLiteral("CISLODOKLA"))});
}

QStringList WalkedTickets::vanished(db::Connection &connection) const
{
    // No tickets, no query: an empty IN list is not valid SQL.
    if (m_tickets.isEmpty())
        return {};
    QStringList ids;
    for (const auto &ticket : m_tickets)
        ids << QString::number(ticket.first);
    const db::ResultSet held =
        connection.query(QStringLiteral("select id from ") + m_table +
                         QStringLiteral(" where id in (") + ids.join(u',') + u')');
    QSet<TicketId> present;
    for (int row = 0; row < held.rowCount(); ++row)
        present.insert(held.toInteger(row, 0));
    QStringList numbers;
    // The numbers keep the order of the selection, which is list order.
    for (const auto &[id, number] : m_tickets) {
        if (!present.contains(id))
            numbers << number;
    }
    return numbers;
}

QString WalkedTickets::vanishedMessage(const QStringList &numbers)
{
    if (numbers.isEmpty())
        return {};
    return QStringLiteral("Vážní listy %1 mezitím smazala jiná stanice; nebyly změněny. Ostatní "
                          "vybrané vážní listy byly zapsány.")
        .arg(numbers.join(QStringLiteral(", ")));
}

} // namespace tickets
