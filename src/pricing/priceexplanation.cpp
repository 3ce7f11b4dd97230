/*
 * Explains one ticket's settlement by running the settlement's own script in a transaction that is
 * then rolled back, and comparing what it would write with what the ticket holds.
 * explainSettlement reads the stored columns first. It then sends BEGIN and the script body in one
 * batch under strict writes, reads the same columns inside the open transaction and rolls back. A
 * value the server refuses is reported instead of thrown. Both reads go through written(), so the
 * two maps share their keys and compare column by column.
 */
#include "priceexplanation.h"

#include "app/regionalformat.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/script.h"
#include "db/serverwarnings.h"
#include "db/strictwrites.h"
#include "db/transaction.h"
#include "priceassignment.h"
#include "settlementwording.h"
#include "tickets/changehistory.h"
#include "tickets/columncaptions.h"
#include "tickets/ticketrow.h"

namespace pricing {

namespace {

// The columns the settlement writes but its moment, which every run changes.
QStringList written()
{
    QStringList columns = settlementColumns();
    columns.removeAll(QStringLiteral("DATCASVST"));
    return columns;
}

// When the ticket got the prices it holds: the settlement's latest change in its history, or,
// where the history does not tell, only when the ticket was last changed (an invoice changes it
// too).
QString pricedWhen(db::Connection &connection, const QString &table, tickets::TicketId id,
                   const QString &lastChanged)
{
    const std::optional<tickets::HistoryEntry> priced =
        tickets::latestChange(connection, table, id, settlementAction());
    if (priced)
        return QStringLiteral("Oceněno %1 (stanice %2, %3).")
            .arg(regional::formatDateTime(priced->time), priced->workstation, priced->user);
    return QStringLiteral("Naposledy změněno %1; kdy byly ceny dosazeny, historie neuvádí.")
        .arg(tickets::valueText(QStringLiteral("DATCASVST"), lastChanged));
}

// With no row, as for a ticket the table no longer holds, the map stays empty and NC reads as
// empty, so the ticket counts as not settled; otherwise the first row's text of every written
// column is kept.
QMap<QString, QString> columnsOf(const db::ResultSet &rows)
{
    QMap<QString, QString> out;
    if (rows.rowCount() == 0)
        return out;
    for (const QString &column : written())
        out.insert(column, rows.text(0, rows.columnIndex(column)));
    return out;
}

// DATCASVST is selected besides the written columns only for the pricing-moment line; columnsOf
// leaves it out of both maps.
QString writtenColumns(const QString &table, qint64 id)
{
    return QStringLiteral("select %1, DATCASVST from %2 where id=%3")
        .arg(written().join(u','), table)
        .arg(id);
}

} // namespace

PriceExplanation explainSettlement(db::Connection &connection, const tickets::TicketRow &ticket,
                                   const QString &table)
{
    return explainSettlement(connection, ticket, lookUpSettlement(connection, ticket), table);
}

PriceExplanation explainSettlement(db::Connection &connection, const tickets::TicketRow &ticket,
                                   const SettlementLookups &found, const QString &table)
{
    const db::Script script = settlementScript(ticket, found, table);

    PriceExplanation out;
    // Read before BEGIN is sent, so these are the committed values, not the dry run's.
    const db::ResultSet before = connection.query(writtenColumns(table, ticket.id()));
    out.stored = columnsOf(before);
    out.settledBefore = !out.stored.value(QStringLiteral("NC")).isEmpty();
    try {
        // the settlement itself, taken back: its figures are the server's
        const db::StrictWrites strict(connection);
        // The guard is told the transaction is already begun, because BEGIN reaches the server in
        // the same batch as the script body.
        db::Transaction dryRun(connection, db::Transaction::BegunByCaller{});
        connection.execBatch(QList<QByteArray>{"BEGIN"} + db::transactionBody(script));
        // Read inside the still open transaction, so it sees the values the server computed from
        // the script.
        out.today = columnsOf(connection.query(writtenColumns(table, ticket.id())));
        dryRun.rollback();
    } catch (const db::DbError &error) {
        // Any other database error propagates; after a refusal today stays empty and only the
        // reason is kept.
        if (!db::isRefusedValue(int(error.code())))
            throw;
        out.refusal = db::refusalReason({int(error.code()), error.message()});
    }
    // A refusal is excluded because its empty today map would otherwise always count as different.
    out.differs = out.settledBefore && out.refusal.isEmpty() && out.today != out.stored;

    out.lines = settlementLines(ticket, found, out.today);
    if (!out.refusal.isEmpty())
        out.lines << QStringLiteral("Ocenění by server odmítl (%1): vážní list zůstane, jak je.")
                         .arg(out.refusal);
    if (out.settledBefore) {
        // settledBefore implies that before had a row, so row 0 is there to read DATCASVST from.
        out.lines << pricedWhen(connection, table, ticket.id(),
                                before.text(0, before.columnIndex(QStringLiteral("DATCASVST"))));
        if (out.differs) {
            out.lines << QStringLiteral("Dnešní ceníky by daly jiné hodnoty:");
            // Only changed columns are listed, each as its label with the stored value first and
            // today's second.
            for (const QString &column : written()) {
                if (out.today.value(column) != out.stored.value(column))
                    out.lines << QStringLiteral("  %1: %2 → %3")
                                     .arg(tickets::columnLabel(column),
                                          tickets::valueText(column, out.stored.value(column)),
                                          tickets::valueText(column, out.today.value(column)));
            }
        } else if (out.refusal.isEmpty()) {
            // Reached only without a refusal; a refused dry run adds no comparison line.
            out.lines << QStringLiteral("Dnešní ceníky dávají tytéž hodnoty.");
        }
    }
    return out;
}

} // namespace pricing
