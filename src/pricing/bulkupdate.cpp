/*
 * Builds and runs update scripts for several tickets. bulkUpdateScript repeats one set of
 * assignments for each ticket id inside a single BEGIN/commit. runForSelected wraps a script with
 * change history for the list's selected tickets and runs it under causal reads and strict writes
 * on any node. It then finishes the list's walk and reports tickets that vanished meanwhile.
 */
#include "bulkupdate.h"

#include "db/causalreads.h"
#include "db/dberror.h"
#include "db/error.h"
#include "db/nodefailover.h"
#include "db/scriptrunner.h"
#include "db/serverwarnings.h"
#include "db/strictwrites.h"
#include "tickets/changehistory.h"
#include "tickets/ticketlisting.h"
#include "tickets/vanishedtickets.h"

namespace pricing {

db::Script bulkUpdateScript(const QString &table, const QList<tickets::TicketId> &ids,
                            const QStringList &assignments)
{
    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    // Empty ids give only BEGIN and commit; two ids with one assignment give 1 + 2×4 + 1 = 10
    // lines.
    for (const tickets::TicketId id : ids) {
        script.addLine(QStringLiteral("UPDATE ") + table);
        for (const QString &assignment : assignments)
            script.addLine(assignment);
        script.addLine(QStringLiteral(" WHERE id = ") + QString::number(id));
        script.addLine(QStringLiteral(";"));
    }
    script.addLine(QStringLiteral("commit;"));
    return script;
}

void runForSelected(tickets::TicketListing &listing, db::Connection &connection,
                    const db::Script &script, const QString &action)
{
    const tickets::ChangeHistory history(connection, listing.table(), action);
    // This is taken before the write; vanished() is asked only after it.
    const tickets::WalkedTickets walked(listing);
    const db::Script wrapped = history.wrap(script, listing.selectedTickets());
    try {
        // Both guards last only for the run and end before finishWalk.
        const db::CausalReads causal(connection); // the history reads the rows as they stand
        const db::StrictWrites strict(connection);
        db::onAnyNode(connection, [&] { db::runScript(connection, wrapped); });
    } catch (const db::DbError &error) {
        // Only refused-value errors are reworded, keeping their code and statement; every other
        // DbError passes unchanged.
        if (!db::isRefusedValue(int(error.code())))
            throw;
        throw db::DbError(error.code(),
                          db::refusedWriteMessage({{int(error.code()), error.message()}}),
                          error.statement());
    }
    // This is not reached when the run throws.
    listing.finishWalk();
    // Vanished tickets are reported as an error only after the script has run.
    if (const QStringList gone = walked.vanished(connection); !gone.isEmpty())
        throw vk::Error(tickets::WalkedTickets::vanishedMessage(gone));
}

} // namespace pricing
