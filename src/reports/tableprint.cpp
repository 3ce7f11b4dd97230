/*
 * Serves the printing of the settlement table. It builds the table's query and checks a prepared
 * report for a fixed company literal. It also appends a price explanation for each ticket after
 * the table's pages. explanationRows reads the tickets in batches with one lookUpSettlements call
 * each, explaining every ticket into one text row. appendPriceExplanations checks for the template
 * first, then prepares it over those rows with page numbers carried on, and refreshes the total
 * page count.
 */
#include "tableprint.h"

#include "db/error.h"
#include "db/resultset.h"
#include "layoutengine.h"
#include "pricing/priceassignment.h"
#include "pricing/priceexplanation.h"
#include "pricing/settlementbatch.h"
#include "reportfiles.h"
#include "textrows.h"
#include "tickets/listquery.h"
#include "tickets/ticketrow.h"

#include <QFileInfo>

namespace reports {

QString tablePrintStatement(const tickets::ListInputs &inputs)
{
    // A copy, so the caller's inputs are not changed.
    tickets::ListInputs print = inputs;
    // The year text is cleared so the year does not narrow the query. The order clause is replaced
    // so rows run by customer, commodity and ticket number.
    print.yearText.clear();
    print.orderClause = QStringLiteral(" order by kodpar,komodita,cislodokla");
    return tickets::listStatement(print);
}

bool hasPlaceholderCompany(const PreparedReport &report)
{
    // A report without its source template counts as not carrying the literal.
    if (!report.source)
        return false;
    // Only the literal parts of each object's text on every band of every page are searched; the
    // first match ends the search.
    for (const TemplatePage &page : report.source->pages)
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                for (const MemoPart &part : object.text.parts)
                    if (part.literal.contains(QStringLiteral("IČO: 00000000")))
                        return true;
    return false;
}

TextRows explanationRows(db::Connection &connection, const db::ResultSet &tableRows,
                         const QString &table, const std::function<void(int)> &explainedCount)
{
    const QStringList shown{QStringLiteral("CISLODOKLA"), QStringLiteral("KODPAR"),
                            QStringLiteral("NAZEVPODNI")};
    TextRows rows(shown + QStringList{QStringLiteral("ROZPIS")});
    // If the batch size were 50, 120 rows would go in three batches, starting at 0, 50 and 100,
    // the last holding 20.
    for (int first = 0; first < tableRows.rowCount(); first += pricing::SettlementBatchSize) {
        // the look-ups of a batch of tickets in one round trip, as the settlement makes them
        QList<tickets::TicketRow> batch;
        for (int position = first;
             position < std::min(tableRows.rowCount(), first + pricing::SettlementBatchSize);
             ++position)
            batch.append(tickets::TicketRow(tableRows, position));
        // found is read by position, so its i-th entry must belong to batch[i].
        const std::vector<pricing::SettlementLookups> found =
            pricing::lookUpSettlements(connection, batch);
        for (qsizetype i = 0; i < batch.size(); ++i) {
            QStringList row;
            for (const QString &column : shown)
                row << batch[i].text(column);
            // The explanation's lines become one cell, joined by newlines.
            row << pricing::explainSettlement(connection, batch[i], found[size_t(i)], table)
                       .lines.join(u'\n');
            rows.append(row);
            // The count runs across batches: the third ticket of a batch starting at 50 reports
            // 53.
            if (explainedCount)
                explainedCount(first + int(i) + 1);
        }
    }
    return rows;
}

void appendPriceExplanations(const app::AppPaths &paths, db::Connection &connection,
                             const db::ResultSet &tableRows, const QString &table,
                             const PrepareOptions &options, PreparedReport &report,
                             const std::function<void(int)> &explainedCount)
{
    const QString path = templatePath(paths, QStringLiteral("rozpis"));
    // The template's presence is checked first so a missing file fails before any ticket is
    // explained.
    if (!QFileInfo(path).isFile()) // said before the work of explaining every ticket
        throw vk::Error(QStringLiteral("Šablona rozpisu ceny %1 nebyla nalezena.").arg(path));
    TextRows rows = explanationRows(connection, tableRows, table, explainedCount);
    // the explanations' pages are numbered on from the table's, out of the whole document's
    PrepareOptions behind = options;
    // The appended pages are told how many pages come before them, so their numbers follow the
    // table's.
    behind.pagesBefore = int(report.pages.size());
    report.append(prepareFromFile(paths, path, rows, behind));
    // Run after appending so every page's total counts both parts.
    fillTotalPages(report);
}

} // namespace reports
