#include "reassignment.h"

#include "db/error.h"
#include "db/scriptrunner.h"
#include "db/sqlliteral.h"
#include "tickets/ticketlisting.h"

namespace pricing {

namespace {

db::Script scriptFor(const QString &table, const QList<tickets::TicketId> &ids,
                     const QStringList &assignments)
{
    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    for (const tickets::TicketId id : ids) {
        script.addLine(QStringLiteral("UPDATE ") + table);
        for (const QString &assignment : assignments)
            script.addLine(assignment);
        script.addLine(QStringLiteral(" ,DATCASVST=NOW()"));
        script.addLine(QStringLiteral(" WHERE id = ") + QString::number(id));
        script.addLine(QStringLiteral(";"));
    }
    script.addLine(QStringLiteral("commit;"));
    return script;
}

void run(tickets::TicketListing &listing, db::Connection &connection, const db::Script &script)
{
    db::runScript(connection, script);
    listing.finishWalk();
}

} // namespace

db::Script invoiceScript(const QString &table, const QList<tickets::TicketId> &ids,
                         const QString &number, const QDate &date)
{
    return scriptFor(table, ids,
                     {QStringLiteral(" SET CISLOFAKT=") + sql::text(number),
                      QStringLiteral(" ,DATUMFAKT=") + sql::date(date)});
}

db::Script warehouseScript(const QString &table, const QList<tickets::TicketId> &ids,
                           const QString &warehouse)
{
    return scriptFor(table, ids, {QStringLiteral(" SET SKLAD=") + sql::text(warehouse)});
}

void writeInvoice(tickets::TicketListing &listing, db::Connection &connection,
                  const QString &number, const QDate &date)
{
    if (!date.isValid())
        throw vk::Error(QStringLiteral("Datum faktury není platné datum. Nic nebylo zapsáno."));
    run(listing, connection,
        invoiceScript(listing.table(), listing.selectedTickets(), number, date));
}

void changeWarehouse(tickets::TicketListing &listing, db::Connection &connection,
                     const QString &warehouse)
{
    run(listing, connection,
        warehouseScript(listing.table(), listing.selectedTickets(), warehouse));
}

} // namespace pricing
