/*
 * Reads and writes the commodity-exchange fields of tickets. of() reads the eight columns from one
 * ticket row. exchangeScript turns the values into SET assignments for bulkUpdateScript.
 * writeExchangeData first locks the shown row as it was read, then runs the script for all
 * selected tickets with history under "burza".
 */
#include "exchangedata.h"

#include "bulkupdate.h"
#include "db/sqlliteral.h"
#include "tickets/ticketlisting.h"

namespace pricing {

ExchangeData ExchangeData::of(const tickets::TicketRow &ticket)
{
    ExchangeData data;
    data.firm = ticket.text(QStringLiteral("FIRMA_BURZA"));
    data.contract = ticket.text(QStringLiteral("KONTRAKT_BURZA"));
    data.purchasePrice = ticket.number(QStringLiteral("NC_BURZA"));
    data.sellingPrice = ticket.number(QStringLiteral("PC_BURZA"));
    data.currency = ticket.text(QStringLiteral("MENA_BURZA"));
    for (int i = 0; i < 3; ++i)
        data.notes[i] = ticket.text(QStringLiteral("POZN%1_BURZA").arg(i + 1));
    return data;
}

const QStringList &ExchangeData::columns()
{
    // These are the same eight columns, in the same order, that of() reads and exchangeScript
    // writes.
    static const QStringList names{QStringLiteral("FIRMA_BURZA"), QStringLiteral("KONTRAKT_BURZA"),
                                   QStringLiteral("NC_BURZA"),    QStringLiteral("PC_BURZA"),
                                   QStringLiteral("MENA_BURZA"),  QStringLiteral("POZN1_BURZA"),
                                   QStringLiteral("POZN2_BURZA"), QStringLiteral("POZN3_BURZA")};
    return names;
}

db::Script exchangeScript(const QString &table, const QList<tickets::TicketId> &ids,
                          const ExchangeData &data)
{
    using sql::number;
    using sql::text;
    // The first assignment carries SET and each later one a leading comma, so together they form
    // one SET clause in every UPDATE; text goes in through sql::text and prices through
    // sql::number.
    QStringList assignments{QStringLiteral(" SET firma_burza=") + text(data.firm),
                            QStringLiteral(" ,kontrakt_burza=") + text(data.contract),
                            QStringLiteral(" ,nc_burza=") + number(data.purchasePrice),
                            QStringLiteral(" ,pc_burza=") + number(data.sellingPrice),
                            QStringLiteral(" ,mena_burza=") + text(data.currency)};
    for (int i = 0; i < 3; ++i)
        assignments << QStringLiteral(" ,pozn%1_burza=").arg(i + 1) + text(data.notes[i]);
    return bulkUpdateScript(table, ids, assignments);
}

void writeExchangeData(tickets::TicketListing &listing, db::Connection &connection,
                       const ExchangeData &data, const db::RowAsRead &shown)
{
    // the check's lock lasts until the script's own BEGIN
    if (shown.id != 0)
        db::lockRowAsRead(connection, listing.table(), shown);
    runForSelected(listing, connection,
                   exchangeScript(listing.table(), listing.selectedTickets(), data),
                   QStringLiteral("burza"));
}

} // namespace pricing
