#pragma once

#include "preparedreport.h"
#include "textrows.h"

#include <QString>
#include <functional>

namespace app {
struct AppPaths;
}
namespace db {
class Connection;
class ResultSet;
} // namespace db
namespace tickets {
struct ListInputs;
}

namespace reports {

// The settlement table's query: the list's table, filter and document type, without its year,
// sorted by customer, commodity and ticket number; one line per part.
QString tablePrintStatement(const tickets::ListInputs &inputs);

// Whether the report still carries the company block the program ships as a placeholder (the
// site has not filled in its own name, address and numbers).
bool hasPlaceholderCompany(const PreparedReport &report);

struct PrepareOptions;

// "Rozpis ceny" of every ticket of the table, behind its pages: the template "rozpis" over one
// row per ticket (CISLODOKLA, KODPAR, NAZEVPODNI and the explanation in ROZPIS). Each
// explanation runs the settlement's look-ups and script, taken back.
// `explainedCount` is told after each ticket how many are explained.
// The rows of those explanations: CISLODOKLA, KODPAR, NAZEVPODNI and ROZPIS per ticket.
TextRows explanationRows(db::Connection &connection, const db::ResultSet &tableRows,
                         const QString &table, const std::function<void(int)> &explainedCount = {});

void appendPriceExplanations(const app::AppPaths &paths, db::Connection &connection,
                             const db::ResultSet &tableRows, const QString &table,
                             const PrepareOptions &options, PreparedReport &report,
                             const std::function<void(int)> &explainedCount = {});

} // namespace reports
