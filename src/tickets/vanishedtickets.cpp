#include "vanishedtickets.h"

#include "db/connection.h"
#include "ticketlisting.h"

#include <QSet>

namespace tickets {

WalkedTickets::WalkedTickets(TicketListing &listing)
    : m_table(listing.table())
{
    listing.waitForAllRows();
    const QList<TicketId> ids = listing.selectedTickets();
    const QSet<TicketId> chosen(ids.cbegin(), ids.cend());
    const int id = listing.rows().columnIndex(QStringLiteral("id"));
    const int number = listing.rows().columnIndex(QStringLiteral("CISLODOKLA"));
    for (int row = 0; id >= 0 && row < listing.rowCount(); ++row) {
        const TicketId ticket = listing.rows().toInteger(row, id);
        if (chosen.contains(ticket))
            m_tickets.append(
                {ticket, number >= 0 ? listing.rows().text(row, number) : QString::number(ticket)});
    }
}

QStringList WalkedTickets::vanished(db::Connection &connection) const
{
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
