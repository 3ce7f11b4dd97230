// Opens the ticket list as the main window does and reports, as one line of JSON: the time from
// the list rebuild to the first rows arrived, to the first screen of rows painted and to the
// last row arrived, the bytes the server sent for the list, and the process's resident memory
// before and at its peak.
//   vk_bench_list PORT DATABASE [ORDER]
#include "benchconnection.h"
#include "tickets/ticketlisting.h"
#include "ui/ticketgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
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

// The list reads on a connection of its own: what the whole server sent, on a server that
// serves nobody else.
qint64 serverBytesSent(db::Connection &connection)
{
    return connection.query(QStringLiteral("show global status like 'Bytes_sent'")).toInteger(0, 1);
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
    QApplication::processEvents(); // the empty window shown and painted: its fonts are loaded

    const qint64 sentBefore = serverBytesSent(connection);
    const long memoryBefore = peakKilobytes();
    QElapsedTimer timer;
    qint64 firstRows = -1; // the server has sorted and sent the first rows
    qint64 firstScreen = -1;
    qint64 lastRow = -1;
    // the first screen: as many rows as the grid shows, painted
    const int screenRows = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
    QObject::connect(&listing.model(), &QAbstractItemModel::rowsInserted, [&] {
        if (firstRows < 0)
            firstRows = timer.nsecsElapsed() / 1000;
        if (firstScreen >= 0 || listing.rowCount() < screenRows)
            return;
        grid.viewport()->repaint();
        firstScreen = timer.nsecsElapsed() / 1000;
    });
    QObject::connect(&listing, &tickets::TicketListing::loaded, [&] {
        lastRow = timer.nsecsElapsed() / 1000;
        if (firstScreen < 0) { // fewer rows than a screen
            grid.viewport()->repaint();
            firstScreen = timer.nsecsElapsed() / 1000;
        }
        QApplication::quit();
    });
    timer.start();
    listing.rebuild();
    const qint64 answered = timer.nsecsElapsed() / 1000; // the program is held until here
    QApplication::exec();
    const qint64 sent = serverBytesSent(connection) - sentBefore;
    std::printf("{\"rows\": %d, \"held_us\": %lld, \"first_rows_us\": %lld, \"first_screen_us\": "
                "%lld, \"last_row_us\": %lld, "
                "\"bytes_sent\": %lld, \"rss_before_kb\": %ld, \"rss_grown_kb\": %ld}\n",
                listing.rowCount(), static_cast<long long>(answered),
                static_cast<long long>(firstRows), static_cast<long long>(firstScreen),
                static_cast<long long>(lastRow), static_cast<long long>(sent), memoryBefore,
                peakKilobytes() - memoryBefore);
    return 0;
}
