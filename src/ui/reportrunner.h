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
// as the program's first argument the template is opened for editing instead; until the
// designer exists that is the preview as well.
void runReport(app::Session &session, const QString &baseName, const reports::RowSource &rows,
               QWidget *parent);

// "Tisk tabulky": the listed tickets' table, customer by customer.
void printTicketTable(app::Session &session, QWidget *parent);

} // namespace ui
