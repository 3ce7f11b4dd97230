#include "settlementbatch.h"

#include "db/causalreads.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/nodefailover.h"
#include "db/scriptrunner.h"
#include "db/serverwarnings.h"
#include "db/strictwrites.h"
#include "tickets/changehistory.h"

#include <QThread>
#include <mysqld_error.h>

namespace pricing {

namespace {

// The scripts of one batch, back to back, and where each ticket's statements begin.
struct BatchScripts {
    QList<QByteArray> statements;
    QList<qsizetype> firsts; // one per ticket, then the end
    QStringList unpricedReasons;

    int ticketOf(qsizetype statement) const
    {
        const auto after = std::upper_bound(firsts.cbegin(), firsts.cend(), statement);
        return int(after - firsts.cbegin()) - 1;
    }
};

BatchScripts scriptsOf(const QList<tickets::TicketRow> &tickets,
                       std::vector<SettlementLookups> &found, const QString &table,
                       const tickets::ChangeHistory &history)
{
    BatchScripts scripts;
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        QString reason;
        const db::Script script = history.wrap(
            settlementScript(tickets[i], found[size_t(i)], table, &reason), {tickets[i].id()});
        scripts.firsts << scripts.statements.size();
        scripts.statements << script.statements();
        scripts.unpricedReasons << reason;
    }
    scripts.firsts << scripts.statements.size();
    return scripts;
}

// A refused statement leaves its ticket's transaction open; a connection gone has taken it.
void rollBack(db::Connection &connection)
{
    if (!connection.isOpen())
        return;
    try {
        connection.execEncoded("ROLLBACK");
    } catch (const vk::Error &) {
        // the refusal that brought us here is the one to report
    }
}

void settleBatch(db::Connection &connection, const QList<tickets::TicketRow> &tickets,
                 const QString &table, const tickets::ChangeHistory &history,
                 QList<UnpricedTicket> &unpriced, int &settled)
{
    std::vector<SettlementLookups> found = lookUpSettlements(connection, tickets);
    const BatchScripts scripts = scriptsOf(tickets, found, table, history);
    const auto markSettled = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            ++settled;
            if (!scripts.unpricedReasons[i].isEmpty())
                unpriced.append(
                    {tickets[i].text(QStringLiteral("CISLODOKLA")), scripts.unpricedReasons[i]});
        }
    };
    int next = 0;
    int conflicts = 0;
    int lostNodes = 0;
    for (;;) {
        const qsizetype first = scripts.firsts[next];
        qsizetype completed = 0;
        try {
            connection.execBatch(scripts.statements.mid(first), &completed);
            markSettled(next, int(tickets.size()));
            return;
        } catch (const db::DbError &error) {
            const int failed = scripts.ticketOf(first + completed);
            markSettled(next, failed);
            rollBack(connection);
            if (db::isRefusedValue(int(error.code()))) {
                // a value its column cannot hold: the ticket stays as it was, told, and the
                // tickets after it are settled
                unpriced.append({tickets[failed].text(QStringLiteral("CISLODOKLA")),
                                 QStringLiteral("neoceněn, ") +
                                     db::refusalReason({int(error.code()), error.message()})});
                next = failed + 1;
                if (next == tickets.size())
                    return;
                continue;
            }
            if (error.code() == ER_LOCK_DEADLOCK && ++conflicts < db::conflictAttempts) {
                next = failed;
                QThread::msleep(50UL * ulong(conflicts)); // lets the other commit finish first
                continue;
            }
            if (error.isNodeLost() && ++lostNodes < db::nodeAttempts) {
                next = failed; // from the ticket whose transaction the lost node voided
                connection.leaveNode();
                continue;
            }
            throw db::DbError(error.code(),
                              QStringLiteral("Vážní list %1 se nepodařilo ocenit (oceněno před "
                                             "ním: %2).\n%3")
                                  .arg(tickets[failed].text(QStringLiteral("CISLODOKLA")))
                                  .arg(settled)
                                  .arg(error.message()),
                              error.statement());
        }
    }
}

} // namespace

void settleInBatches(db::Connection &connection, const QList<tickets::TicketRow> &tickets,
                     const QString &table, const tickets::ChangeHistory &history,
                     QList<UnpricedTicket> &unpriced, int &settled,
                     const std::function<void(int)> &progress)
{
    // on a cluster node every read waits for what the cluster committed before it: a ticket
    // another workstation settled through another node meanwhile is read as it now stands, so
    // its history is not written a second time
    const db::CausalReads causal(connection);
    const db::StrictWrites strict(connection);
    for (qsizetype from = 0; from < tickets.size(); from += SettlementBatchSize) {
        settleBatch(connection, tickets.mid(from, SettlementBatchSize), table, history, unpriced,
                    settled);
        if (progress)
            progress(settled);
    }
}

} // namespace pricing
