#pragma once

class QPrinter;

namespace reports {
struct PreparedReport;
}

namespace ui {

// Prints pages `from` to `to` (1-based, 0 for all) at their exact size from the paper's corner;
// with `fitToPaper` each page is scaled to the paper the printer has set up instead.
void printReport(QPrinter &printer, const reports::PreparedReport &report, int from, int to,
                 bool fitToPaper);

} // namespace ui
