#pragma once

#include <QString>

namespace tickets {
struct ListInputs;
}

namespace reports {

// The settlement table's query: the list's table, filter and document type, without its year,
// sorted by customer, commodity and ticket number; one line per part.
QString tablePrintStatement(const tickets::ListInputs &inputs);

} // namespace reports
