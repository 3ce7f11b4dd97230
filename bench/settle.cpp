// The price assignment over every ticket of the database, as "Dosadit Kč" runs it with all rows
// selected, then one set-based UPDATE computing the same columns for the same tickets (the floor
// of what the server needs). Reports, as one line of JSON, tickets per second of both and the
// statements per ticket.
//   vk_bench_settle PORT DATABASE
#include "benchconnection.h"
#include "pricing/priceassignment.h"
#include "tickets/ticketlisting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Reads the session's Questions counter, which the server raises for each statement this
// connection sends, from the value column of the SHOW STATUS answer; being per session, it counts
// only statements sent through this connection.
qint64 statementsSent(db::Connection &connection)
{
    return connection.query(QStringLiteral("show session status like 'Questions'")).toInteger(0, 1);
}

// Every column the assignment writes, in one statement with the look-ups as subqueries.
const char *const setBased = R"(
update vazlab t set
 ICO = ifnull((select ico from adresar a where a.kodpar=t.KODPAR order by a.id limit 1), t.ICO),
 DIC = ifnull((select kod_platce from adresar a where a.kodpar=t.KODPAR order by a.id limit 1), t.DIC),
 SUSENI = NETTO*ifnull((select pc from vazlabcens s where s.sluzba='S' and s.komodita like concat('%',t.KOMODITA,'%') and s.od<=ifnull(t.VLHKOST,0) and s.do>=ifnull(t.VLHKOST,0) order by s.id limit 1),0)/1000,
 CISTENI = NETTO*ifnull((select pc from vazlabcens s where s.sluzba='Č' and s.komodita like concat('%',t.KOMODITA,'%') and s.od<=ifnull(t.NECISTOTY,0) and s.do>=ifnull(t.NECISTOTY,0) order by s.id limit 1),0)/1000,
 KURZ = ifnull((select kurz from vazlabcenik c where c.komodita like concat('%',t.KOMODITA,'%') and c.n_od<=ifnull(t.OBSAH_N,0) and c.n_do>=ifnull(t.OBSAH_N,0) and c.objem_od<=ifnull(t.OBJEM_HMOT,0) and c.objem_do>=ifnull(t.OBJEM_HMOT,0) and c.sito_od<=ifnull(t.PODIL_SITO,0) and c.sito_do>=ifnull(t.PODIL_SITO,0) and c.necist_od<=ifnull(t.NECISTOTY,0) and c.necist_do>=ifnull(t.NECISTOTY,0) and c.pc>0 order by c.id limit 1),0),
 NC = ifnull((select pc from vazlabcenik c where c.komodita like concat('%',t.KOMODITA,'%') and c.n_od<=ifnull(t.OBSAH_N,0) and c.n_do>=ifnull(t.OBSAH_N,0) and c.objem_od<=ifnull(t.OBJEM_HMOT,0) and c.objem_do>=ifnull(t.OBJEM_HMOT,0) and c.sito_od<=ifnull(t.PODIL_SITO,0) and c.sito_do>=ifnull(t.PODIL_SITO,0) and c.necist_od<=ifnull(t.NECISTOTY,0) and c.necist_do>=ifnull(t.NECISTOTY,0) and c.pc>0 order by c.id limit 1),0)*KURZ,
 NC = if(KOMODITA='62', round(NC*((30-ifnull(VLHKOST,0))*1.68+100)/100,2), NC),
 SRAZKA_NECI = round(NETTO*ifnull(NECISTOTY,0)/100,0),
 SRAZKA_VLH = (select if(ifnull(t.VLHKOST,0)>z, round(t.NETTO*(ifnull(t.VLHKOST,0)-z)/100,0), 0) from (select 0 as z) d),
 VYKUP = NETTO-SRAZKA_NECI-SRAZKA_VLH,
 NCCELKEM = VYKUP*NC/1000,
 DATCASVST = now()
)";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Both PORT and DATABASE are required; a missing argument exits with 2 before any connection
    // is made.
    if (argc < 3) {
        std::fprintf(stderr, "usage: vk_bench_settle PORT DATABASE\n");
        return 2;
    }
    db::Connection connection;
    connection.setSettings(benchSettings(argv[1], argv[2]));
    QTemporaryDir working;
    tickets::TicketListing listing(connection, working.filePath(QStringLiteral("a.txt")));
    // Type index 2 lists every document, so the selection below covers the whole table, the same
    // tickets the set-based UPDATE touches.
    listing.setTypeIndex(2);
    listing.rebuild();
    // The rebuild can return before all rows have arrived (the list signals loaded later); without
    // waiting, rowCount would give only the rows read so far and the selection would miss the
    // rest.
    listing.waitForAllRows();
    listing.setMultiSelect(true);
    // Selects rows 0 to rowCount-1 in one range, as a user selecting all rows would; the selected
    // count becomes the denominator of every per-ticket rate.
    listing.selection().select(QItemSelection(listing.model().index(0, 0),
                                              listing.model().index(listing.rowCount() - 1, 0)),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const int tickets = listing.selectedCount();

    const qint64 before = statementsSent(connection);
    QElapsedTimer timer;
    timer.start();
    pricing::assignPrices(listing, connection);
    const double ours = double(timer.nsecsElapsed()) / 1e9;
    // The second status query counts itself in Questions, so one is subtracted: if the counter
    // reads 100 before and 401 after, the assignment sent 300 statements.
    const qint64 statements = statementsSent(connection) - before - 1;

    timer.restart();
    // Runs after the assignment, over the same rows; MySQL applies single-table UPDATE assignments
    // left to right, so the second NC uses the new KURZ and VYKUP the new deductions.
    connection.exec(QString::fromUtf8(setBased));
    const double floor = double(timer.nsecsElapsed()) / 1e9;

    // ratio_to_floor is the assignment's time over the UPDATE's: 12 s against 0.4 s prints 30.0.
    std::printf("{\"tickets\": %d, \"seconds\": %.3f, \"tickets_per_second\": %.0f, "
                "\"statements_per_ticket\": %.1f, \"set_based_seconds\": %.3f, "
                "\"set_based_tickets_per_second\": %.0f, \"ratio_to_floor\": %.1f}\n",
                tickets, ours, tickets / ours, double(statements) / tickets, floor, tickets / floor,
                ours / floor);
    return 0;
}
