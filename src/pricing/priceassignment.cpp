/*
 * Settles ticket prices. Five look-ups per ticket (partner, drying price, cleaning price, base
 * moisture and purchase price) are built from its commodity and quality values and sent together
 * in one batch. Their results become a BEGIN/commit script of updates. assignPrices settles the
 * list's selected tickets through the listing's walk, and settleTickets settles tickets given by
 * id in batches of SettlementBatchSize. Both use one change history under "cena" and collect the
 * tickets left without a price, each with a reason.
 */
#include "priceassignment.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/error.h"
#include "db/scriptrunner.h"
#include "pricestatements.h"
#include "settlementbatch.h"
#include "settlementwording.h"
#include "tickets/changehistory.h"
#include "tickets/listquery.h"
#include "tickets/ticketlisting.h"
#include "tickets/vanishedtickets.h"

namespace pricing {

namespace {

// A look-up's first row; a number reads 0 when there is no row or the value is empty.
class LookUp {
public:
    // Only a reference is kept, so the result set must outlive the LookUp; settlementScript keeps
    // each one for a single call.
    explicit LookUp(const db::ResultSet &rows)
        : m_rows(rows)
    {
    }

    bool found() const { return m_rows.rowCount() > 0; }
    QString text(const QString &column) const
    {
        // With no row, text is empty and a number is 0, so the updates are still written with
        // those values; a column is only checked when a row exists.
        return found() ? m_rows.text(0, field(column)) : QString();
    }
    double number(const QString &column) const
    {
        return found() ? m_rows.toDouble(0, field(column)) : 0;
    }

private:
    int field(const QString &column) const
    {
        const int index = m_rows.columnIndex(column);
        // An unknown column throws rather than reading a wrong field.
        if (index < 0)
            throw vk::Error(QStringLiteral("The price look-up has no column %1").arg(column));
        return index;
    }

    const db::ResultSet &m_rows;
};

void append(db::Script &script, const QStringList &lines)
{
    for (const QString &line : lines)
        script.addLine(line);
}

} // namespace

namespace {

Quality qualityOf(const tickets::TicketRow &ticket)
{
    Quality quality;
    quality.moisture = ticket.number(QStringLiteral("VLHKOST"));
    quality.impurities = ticket.number(QStringLiteral("NECISTOTY"));
    quality.nitrogen = ticket.number(QStringLiteral("OBSAH_N"));
    quality.hectolitre = ticket.number(QStringLiteral("OBJEM_HMOT"));
    quality.sieve = ticket.number(QStringLiteral("PODIL_SITO"));
    return quality;
}

} // namespace

const QStringList &settlementColumns()
{
    // These are the columns the change history records for a settlement; both settlement paths
    // pass them.
    static const QStringList columns{"ICO",   "DIC",      "SUSENI",      "CISTENI",
                                     "NC",    "KURZ",     "SRAZKA_NECI", "SRAZKA_VLH",
                                     "VYKUP", "NCCELKEM", "DATCASVST"};
    return columns;
}

bool correctedByMoisture(const tickets::TicketRow &ticket)
{
    // The commodity is compared as exact text; only these tickets get the moisture correction
    // lines.
    return ticket.text(QStringLiteral("KOMODITA")) == QStringLiteral("62");
}

QString settlementAction()
{
    return QStringLiteral("cena");
}

namespace {

// A ticket's five look-ups, in the order of SettlementLookups.
QStringList settlementLookups(const tickets::TicketRow &ticket)
{
    const QString commodity = ticket.text(QStringLiteral("KOMODITA"));
    const Quality quality = qualityOf(ticket);
    // There are five statements per ticket in this fixed order, each joined into one statement;
    // lookUpSettlements regroups the results by position, so this order must match the fields of
    // SettlementLookups.
    return {partnerLookup(ticket.text(QStringLiteral("KODPAR"))).join(u'\n'),
            servicePriceLookup(QStringLiteral("S"), commodity, quality.moisture).join(u'\n'),
            servicePriceLookup(QStringLiteral("Č"), commodity, quality.impurities).join(u'\n'),
            basePriceLookup(commodity).join(u'\n'),
            purchasePriceLookup(commodity, quality).join(u'\n')};
}

} // namespace

std::vector<SettlementLookups> lookUpSettlements(db::Connection &connection,
                                                 const QList<tickets::TicketRow> &tickets)
{
    QStringList statements;
    for (const tickets::TicketRow &ticket : tickets)
        statements << settlementLookups(ticket);
    // All statements go in one call; the results are indexed like `statements`.
    std::vector<db::ResultSet> found = connection.queries(statements);
    std::vector<SettlementLookups> lookups;
    lookups.reserve(size_t(tickets.size()));
    // Ticket k gets results 5k to 5k+4; three tickets give 15 results, and the third ticket's come
    // from found[10] to found[14].
    for (size_t first = 0; first < found.size(); first += 5) {
        lookups.push_back({std::move(found[first]), std::move(found[first + 1]),
                           std::move(found[first + 2]), std::move(found[first + 3]),
                           std::move(found[first + 4])});
    }
    return lookups;
}

SettlementLookups lookUpSettlement(db::Connection &connection, const tickets::TicketRow &ticket)
{
    return std::move(lookUpSettlements(connection, {ticket}).front());
}

db::Script settlementScript(const tickets::TicketRow &ticket, const SettlementLookups &found,
                            const QString &table, QString *unpriced)
{
    const QString id = QString::number(ticket.id());
    const LookUp partner(found.partner);
    const LookUp drying(found.drying);
    const LookUp cleaning(found.cleaning);
    const LookUp base(found.base);
    const LookUp price(found.price);

    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    // The partner update is added only when the partner look-up found a row; every other part is
    // always written.
    if (partner.found()) {
        append(script, partnerUpdate(table, id, partner.text(QStringLiteral("ico")),
                                     partner.text(QStringLiteral("kod_platce"))));
    }
    append(script,
           serviceUpdate(table, QStringLiteral("SUSENI"), drying.number(QStringLiteral("pc")), id));
    append(script, serviceUpdate(table, QStringLiteral("CISTENI"),
                                 cleaning.number(QStringLiteral("pc")), id));
    script.addLine(baseMoistureLine(base.number(QStringLiteral("zakl_vlhkost"))));
    append(script, priceUpdate(table, price.number(QStringLiteral("pc")),
                               price.number(QStringLiteral("kurz")), id));
    const bool moistureCorrected = correctedByMoisture(ticket);
    // Only tickets with commodity "62" get the correction lines, placed before the deductions.
    if (moistureCorrected)
        append(script, moistureCorrection(table, id));
    append(script, deductionUpdate(table, id));
    script.addLine(QStringLiteral("commit;"));

    // `unpriced` may be null; the reason depends on whether the purchase-price look-up found a
    // row.
    if (unpriced)
        *unpriced = unpricedReason(ticket, price.found());
    return script;
}

db::Script settlementScript(db::Connection &connection, const tickets::TicketRow &ticket,
                            const QString &table, QString *unpriced)
{
    return settlementScript(ticket, lookUpSettlement(connection, ticket), table, unpriced);
}

namespace {

QString ticketByIdStatement(const QString &table, tickets::TicketId id)
{
    return QStringLiteral("select * from ") + table + QStringLiteral(" where id=") +
           QString::number(id);
}

vk::Error missingTicket(const QString &table, tickets::TicketId id)
{
    return vk::Error(QStringLiteral("%1 nemá vážní list s id %2").arg(table).arg(id));
}

} // namespace

QList<UnpricedTicket> assignPrices(tickets::TicketListing &listing, db::Connection &connection)
{
    const QString table = listing.table();
    QList<UnpricedTicket> unpriced;
    // One history serves every batch of the walk.
    const tickets::ChangeHistory history(connection, table, settlementAction(),
                                         settlementColumns());
    const tickets::WalkedTickets walked(listing);
    // The walk hands over tickets in groups, together with a settled counter that settleInBatches
    // updates.
    listing.walkSelectedTogether([&](const QList<tickets::TicketRow> &tickets, int &settled) {
        settleInBatches(connection, tickets, table, history, unpriced, settled);
    });
    // a ticket another workstation deleted meanwhile has no price: said so, not "bez ceníku"
    for (const QString &number : walked.vanished(connection)) {
        // Any earlier entry for the number is removed, so each vanished ticket appears once, with
        // this reason.
        unpriced.removeIf([&](const UnpricedTicket &ticket) { return ticket.number == number; });
        unpriced.append({number, QStringLiteral("mezitím smazán jinou stanicí")});
    }
    return unpriced;
}

QList<UnpricedTicket> settleTickets(db::Connection &connection, const QList<tickets::TicketId> &ids,
                                    bool archive, const std::function<void(int)> &settledCount)
{
    const QString table = tickets::ticketTable(archive);
    QList<UnpricedTicket> unpriced;
    int settled = 0;
    const tickets::ChangeHistory history(connection, table, settlementAction(),
                                         settlementColumns());
    // With a batch size of 100, 250 ids are read in batches starting at 0, 100 and 200, the last
    // one holding 50.
    for (qsizetype from = 0; from < ids.size(); from += SettlementBatchSize) {
        const QList<tickets::TicketId> batch = ids.mid(from, SettlementBatchSize);
        QStringList statements;
        for (const tickets::TicketId id : batch)
            statements << ticketByIdStatement(table, id);
        const std::vector<db::ResultSet> rows = connection.queries(statements);
        // the tickets before a missing one are settled, as when each was read on its own
        QList<tickets::TicketRow> tickets;
        // This stops at the first id with no row: the tickets before it are settled, then
        // missingTicket throws for that id, and later batches are never read.
        while (tickets.size() < batch.size() && rows[size_t(tickets.size())].rowCount() > 0)
            tickets.append(tickets::TicketRow(rows[size_t(tickets.size())], 0));
        settleInBatches(connection, tickets, table, history, unpriced, settled, settledCount);
        if (tickets.size() < batch.size())
            throw missingTicket(table, batch[tickets.size()]);
    }
    return unpriced;
}

db::ResultSet ticketById(db::Connection &connection, const QString &table, tickets::TicketId id)
{
    db::ResultSet rows = connection.query(ticketByIdStatement(table, id));
    // A missing ticket throws instead of returning an empty set.
    if (rows.rowCount() == 0)
        throw missingTicket(table, id);
    return rows;
}

QString unpricedMessage(const QList<UnpricedTicket> &tickets)
{
    // Below the heading comes one line per ticket: its number, a dash and its reason.
    QStringList lines{QStringLiteral("Bez ceny zůstaly vážní listy:")};
    for (const UnpricedTicket &ticket : tickets)
        lines << ticket.number + QStringLiteral(" – ") + ticket.reason;
    return lines.join(u'\n');
}

} // namespace pricing
