/*
 * Builds the invoice and warehouse changes as one bulk script over the selected ids and hands it
 * to runForSelected together with a name for the change. Both scripts also stamp DATCASVST.
 */
#include "reassignment.h"

#include "bulkupdate.h"
#include "db/error.h"
#include "db/sqlliteral.h"
#include "tickets/ticketlisting.h"

namespace pricing {

namespace {

// Because these changes stamp DATCASVST too, the price explanation cannot take a ticket's last
// change for its pricing moment.
const QString changedNow = QStringLiteral(" ,DATCASVST=NOW()");

} // namespace

db::Script invoiceScript(const QString &table, const QList<tickets::TicketId> &ids,
                         const QString &number, const QDate &date)
{
    return bulkUpdateScript(table, ids,
                            {QStringLiteral(" SET CISLOFAKT=") + sql::text(number),
                             QStringLiteral(" ,DATUMFAKT=") + sql::date(date), changedNow});
}

db::Script warehouseScript(const QString &table, const QList<tickets::TicketId> &ids,
                           const QString &warehouse)
{
    return bulkUpdateScript(table, ids,
                            {QStringLiteral(" SET SKLAD=") + sql::text(warehouse), changedNow});
}

void writeInvoice(tickets::TicketListing &listing, db::Connection &connection,
                  const QString &number, const QDate &date)
{
    // A default-constructed QDate is not valid either, so an empty date is refused here as well.
    if (!date.isValid())
        throw vk::Error(QStringLiteral("Datum faktury není platné datum. Nic nebylo zapsáno."));
    runForSelected(listing, connection,
                   invoiceScript(listing.table(), listing.selectedTickets(), number, date),
                   QStringLiteral("faktura"));
}

void changeWarehouse(tickets::TicketListing &listing, db::Connection &connection,
                     const QString &warehouse)
{
    runForSelected(listing, connection,
                   warehouseScript(listing.table(), listing.selectedTickets(), warehouse),
                   QStringLiteral("změna skladu"));
}

} // namespace pricing
