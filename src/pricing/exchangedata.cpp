#include "exchangedata.h"

#include "db/scriptrunner.h"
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

db::Script exchangeScript(const QString &table, const QList<tickets::TicketId> &ids,
                          const ExchangeData &data)
{
    using sql::number;
    using sql::text;
    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    for (const tickets::TicketId id : ids) {
        script.addLine(QStringLiteral("UPDATE ") + table);
        script.addLine(QStringLiteral(" SET firma_burza=") + text(data.firm));
        script.addLine(QStringLiteral(" ,kontrakt_burza=") + text(data.contract));
        script.addLine(QStringLiteral(" ,nc_burza=") + number(data.purchasePrice));
        script.addLine(QStringLiteral(" ,pc_burza=") + number(data.sellingPrice));
        script.addLine(QStringLiteral(" ,mena_burza=") + text(data.currency));
        for (int i = 0; i < 3; ++i)
            script.addLine(QStringLiteral(" ,pozn%1_burza=").arg(i + 1) + text(data.notes[i]));
        script.addLine(QStringLiteral(" WHERE id = ") + QString::number(id));
        script.addLine(QStringLiteral(";"));
    }
    script.addLine(QStringLiteral("commit;"));
    return script;
}

void writeExchangeData(tickets::TicketListing &listing, db::Connection &connection,
                       const ExchangeData &data)
{
    db::runScript(connection, exchangeScript(listing.table(), listing.selectedTickets(), data));
    listing.finishWalk();
}

} // namespace pricing
