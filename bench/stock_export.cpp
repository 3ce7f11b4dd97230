// The stock computation and the list's Excel export over many tickets.
//   vk_bench_stock_export PORT DATABASE stock FROM TO   (the period's computation, then the
//                                                        set-based floor: one INSERT … SELECT …
//                                                        GROUP BY computing the same sums)
//   vk_bench_stock_export PORT DATABASE export FOLDER   (the whole list to FOLDER/vovuva.xlsx)
#include "benchconnection.h"
#include "db/sqlliteral.h"
#include "exports/tableexports.h"
#include "stock/stockcomputation.h"
#include "tickets/gridcolumns.h"
#include "tickets/listquery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// ru_maxrss is the process's peak resident size, in kilobytes on Linux, so dividing by 1024 gives
// megabytes; being a peak, it never falls between calls.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Times the application's stock computation over the period, then a set-based floor into a
// temporary table, and prints both with their ratio and the peak memory.
int stockRun(db::Connection &connection, const QDate &from, const QDate &to)
{
    QTemporaryDir working;
    // Writes a names file of two semicolon-separated lines with CRLF endings into the folder
    // handed to computeStock below; the folder and file go away when the function returns.
    QFile names(working.filePath(QStringLiteral("sklady.txt")));
    names.open(QIODevice::WriteOnly);
    names.write("01;Sklad 01\r\n02;Sklad 02\r\n");
    names.close();
    QElapsedTimer clock;
    clock.start();
    stock::computeStock(connection, working.path(), QStringLiteral("00"), {from, to});
    const double walk = clock.nsecsElapsed() / 1e9;
    // The row count of tmp00vala is printed as the number of pairs; it is read after the walk's
    // time is taken, so it is not part of it.
    const QString pairs =
        connection.query(QStringLiteral("select count(*) from tmp00vala")).text(0, 0);

    clock.restart();
    connection.exec(QStringLiteral("drop temporary table if exists benchfloor"));
    // Selecting vazlab with limit 0,0 copies its columns with no rows, so the floor table takes
    // the same names and types; as a temporary table it is seen only by this connection.
    connection.exec(QStringLiteral(
        "create temporary table benchfloor engine=MyISAM select * from vazlab limit 0,0"));
    // Groups the period's tickets by sklad and komodita: typdokladu starting 01 sums into brutto,
    // 04, 10 or 11 into tara, and the quality columns become netto-weighted means of the 01 rows,
    // nullif making a zero weight NULL and ifnull 0; vlhkost 10 on 200 and 14 on 300 gives
    // 6200/500 = 12.4.
    connection.exec(
        QStringLiteral("insert into benchfloor (sklad, komodita, brutto, tara, netto, vlhkost, "
                       "objem_hmot, podil_sito, obsah_N) "
                       "select sklad, komodita, sum(if(left(typdokladu,2)='01', netto, 0)) b, "
                       "sum(if(left(typdokladu,2) in ('04','10','11'), netto, 0)) t, 0, "
                       "ifnull(sum(if(left(typdokladu,2)='01', vlhkost*netto, 0)) / "
                       "nullif(sum(if(left(typdokladu,2)='01', netto, 0)), 0), 0), "
                       "ifnull(sum(if(left(typdokladu,2)='01', objem_hmot*netto, 0)) / "
                       "nullif(sum(if(left(typdokladu,2)='01', netto, 0)), 0), 0), "
                       "ifnull(sum(if(left(typdokladu,2)='01', podil_sito*netto, 0)) / "
                       "nullif(sum(if(left(typdokladu,2)='01', netto, 0)), 0), 0), "
                       "ifnull(sum(if(left(typdokladu,2)='01', obsah_N*netto, 0)) / "
                       "nullif(sum(if(left(typdokladu,2)='01', netto, 0)), 0), 0) "
                       "from vazlab where datum >= ") +
        sql::date(from) + QStringLiteral(" and datum <= ") + sql::date(to) +
        QStringLiteral(" group by sklad, komodita"));
    // netto is filled by a second statement from the sums, so the floor's time covers both passes.
    connection.exec(QStringLiteral("update benchfloor set netto=brutto-tara"));
    const double floor = clock.nsecsElapsed() / 1e9;
    std::printf(
        "stock of %s pairs: walk and script %.3f s; set-based floor %.3f s (%.1fx); peak %.0f MB\n",
        qPrintable(pairs), walk, floor, walk / floor, peakMegabytes());
    return 0;
}

// Times the list query for every document and its Excel export, then writes columns.txt with the
// exported columns' names and one kind letter each.
int exportRun(db::Connection &connection, const QString &folder)
{
    tickets::ListInputs inputs;
    inputs.typeIndex = 2;
    QElapsedTimer clock;
    clock.start();
    const db::ResultSet rows = connection.query(tickets::listStatement(inputs));
    const double query = clock.nsecsElapsed() / 1e9;
    // Peak memory just after the query, printed beside the final peak to show what the workbook
    // write added.
    const double afterQuery = peakMegabytes();
    clock.restart();
    exports::exportList(rows, tickets::designColumns(), folder, QStringLiteral("xlsx"));
    const double write = clock.nsecsElapsed() / 1e9;
    // the columns written, for the anchor to write the same cells: names and kinds
    QStringList names, kinds;
    for (const exports::ExportColumn &column :
         exports::listColumns(rows, tickets::designColumns())) {
        const db::ColumnKind kind = rows.columns()[column.column].kind;
        names << rows.columns()[column.column].name;
        kinds << (kind == db::ColumnKind::Date || kind == db::ColumnKind::DateTime
                      ? QStringLiteral("d")
                  : kind == db::ColumnKind::Int32 || kind == db::ColumnKind::Integer ||
                          kind == db::ColumnKind::Decimal
                      ? QStringLiteral("n")
                      : QStringLiteral("s"));
    }
    QFile columns(folder + QStringLiteral("/columns.txt"));
    columns.open(QIODevice::WriteOnly);
    columns.write((names.join(u',') + u'\n' + kinds.join(u',') + u'\n').toLatin1());
    std::printf(
        "list export of %d rows: query %.3f s, workbook %.3f s; peak %.0f MB (%.0f MB after "
        "the query)\n",
        rows.rowCount(), query, write, peakMegabytes(), afterQuery);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: vk_bench_stock_export PORT DATABASE stock FROM TO | export FOLDER\n");
        return 2;
    }
    db::Connection connection;
    connection.setSettings(benchSettings(argv[1], argv[2]));
    // Any other mode word, or stock with fewer than six arguments, falls through to the export
    // with argv[4] as the folder.
    if (qstrcmp(argv[3], "stock") == 0 && argc >= 6)
        return stockRun(connection, QDate::fromString(QString::fromLatin1(argv[4]), Qt::ISODate),
                        QDate::fromString(QString::fromLatin1(argv[5]), Qt::ISODate));
    return exportRun(connection, QString::fromLocal8Bit(argv[4]));
}
