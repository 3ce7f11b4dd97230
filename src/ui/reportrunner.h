#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace app {
class Session;
}
namespace reports {
class RowSource;
struct PreparedReport;
struct PrepareOptions;
} // namespace reports

namespace ui {

// What every print action ends in: the template "fr3/<baseName>.fr3" read afresh, laid out over
// the rows the caller's query holds and shown in the modal preview. A missing template shows an
// empty preview; a template that cannot be laid out shows its faults and no preview. With "/ES"
// as the program's first argument the designer opens on the template instead, with the rows
// for its fields and preview; nothing is printed. `complete`, when given, adds to the prepared
// pages before they are shown.
using ReportCompletion =
    std::function<void(const reports::PrepareOptions &, reports::PreparedReport &)>;
void runReport(app::Session &session, const QString &baseName, const reports::RowSource &rows,
               QWidget *parent, const ReportCompletion &complete = {});

// "Servis" → "Upravit šablonu…": the designer on a template chosen from the program's fr3/.
void editTemplate(app::Session &session, QWidget *parent);

// "Tisk tabulky": the listed tickets' table, customer by customer; `explained`, with the
// "Rozpis ceny" of each ticket behind it.
void printTicketTable(app::Session &session, QWidget *parent, bool explained = false);

} // namespace ui
