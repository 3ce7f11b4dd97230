#pragma once

#include "preparedreport.h"

#include <QString>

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

} // namespace reports
