#include "tableprint.h"

#include "tickets/listquery.h"

namespace reports {

QString tablePrintStatement(const tickets::ListInputs &inputs)
{
    tickets::ListInputs print = inputs;
    print.yearText.clear();
    print.orderClause = QStringLiteral(" order by kodpar,komodita,cislodokla");
    return tickets::listStatement(print);
}

} // namespace reports
