// Opens the ticket list as the main window does and reports, as one line of JSON: the time from
// the list rebuild to the grid painted, the bytes the server sent for it, and the process's
// resident memory before and at its peak.
//   vk_bench_list PORT DATABASE [ORDER]
#include "benchconnection.h"
#include "tickets/ticketlisting.h"
#include "ui/ticketgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 bytesSent(db::Connection &connection)
{
    return connection.query(QStringLiteral("show session status like 'Bytes_sent'"))
        .toInteger(0, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: vk_bench_list PORT DATABASE [ORDER]\n");
        return 2;
    }
    db::Connection connection;
    connection.setSettings(benchSettings(argv[1], argv[2]));

    QTemporaryDir working;
    tickets::TicketListing listing(connection, working.filePath(QStringLiteral("a.txt")));
    listing.setTypeIndex(2); // every document: the statement reads the whole table
    listing.setOrderClause(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    ui::TicketGrid grid;
    grid.setListing(listing);
    grid.resize(1362, 250);
    grid.show();

    const qint64 sentBefore = bytesSent(connection);
    const long memoryBefore = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    listing.rebuild();
    grid.viewport()->repaint();
    const qint64 elapsed = timer.nsecsElapsed() / 1000;
    const qint64 sent = bytesSent(connection) - sentBefore;
    std::printf("{\"rows\": %d, \"microseconds\": %lld, \"bytes_sent\": %lld, "
                "\"rss_before_kb\": %ld, \"rss_peak_kb\": %ld}\n",
                listing.rowCount(), static_cast<long long>(elapsed), static_cast<long long>(sent),
                memoryBefore, peakKilobytes());
    return 0;
}
