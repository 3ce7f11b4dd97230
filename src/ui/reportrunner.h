#pragma once

#include <QString>

class QWidget;

namespace app {
class Session;
}
namespace reports {
class RowSource;
}

namespace ui {

// What every print action ends in: the template "fr3/<baseName>.fr3" read afresh, laid out over
// the rows the caller's query holds and shown in the modal preview. A missing template shows an
// empty preview; a template that cannot be laid out shows its faults and no preview. With "/ES"
// as the program's first argument the designer opens on the template instead, with the rows
// for its fields and preview; nothing is printed.
void runReport(app::Session &session, const QString &baseName, const reports::RowSource &rows,
               QWidget *parent);

// "Servis" → "Upravit šablonu…": the designer on a template chosen from the program's fr3/.
void editTemplate(app::Session &session, QWidget *parent);

// "Tisk tabulky": the listed tickets' table, customer by customer.
void printTicketTable(app::Session &session, QWidget *parent);

} // namespace ui
