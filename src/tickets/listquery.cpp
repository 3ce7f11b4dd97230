/*
 * Builds the SQL text of the ticket list and the statements around it from plain inputs.
 * listStatement lays out the table, filter, type and year conditions and the order, and decides
 * which condition opens with " where" and which joins with " AND".
 */
#include "listquery.h"

#include "db/cp1250.h"
#include "db/error.h"
#include "db/script.h"
#include "db/sqlliteral.h"

#include <QStringList>

namespace tickets {

QString ticketTable(bool archive)
{
    return archive ? QStringLiteral("vazlab_arch") : QStringLiteral("vazlab");
}

void requireSingleCondition(const QString &filterClause)
{
    // The "select 1 " prefix makes the filter a whole statement, so it can be checked in code page
    // 1250 for a second statement.
    if (!db::isSingleStatement(cp1250::encode(QStringLiteral("select 1 ") + filterClause)))
        throw vk::Error(QStringLiteral("Filtr smí být jen jedna podmínka, středník mimo uvozovky "
                                       "v něm být nesmí. Filtr nebyl použit:\n%1")
                            .arg(filterClause));
}

QString listStatement(const ListInputs &inputs)
{
    QStringList lines;
    lines << QStringLiteral("select * from ") + ticketTable(inputs.archive);
    // An empty filter still adds an empty line.
    lines << inputs.filterClause;
    const bool filtered = !inputs.filterClause.isEmpty();
    // For example, typeIndex 1 with no filter adds ' where LEFT(typdokladu,2)="04"', and a year
    // after it joins with " AND".
    if (inputs.typeIndex == 0 || inputs.typeIndex == 1) {
        const QString code = inputs.typeIndex == 0 ? QStringLiteral("01") : QStringLiteral("04");
        lines << (filtered ? QStringLiteral(" AND") : QStringLiteral(" where")) +
                     QStringLiteral(" LEFT(typdokladu,2)=\"") + code + u'"';
    }
    // Empty and "Vše" both mean that no year condition is added.
    if (!inputs.yearText.isEmpty() && inputs.yearText != QStringLiteral("Vše")) {
        // The year opens the condition only when neither a filter nor a type condition comes
        // before it.
        const bool first = inputs.typeIndex == 2 && !filtered;
        lines << (first ? QStringLiteral(" where") : QStringLiteral(" AND")) +
                     QStringLiteral(" year(datum) = ") + sql::text(inputs.yearText);
    }
    lines << inputs.orderClause;
    return lines.join(u'\n');
}

QString orderClause(const QString &column, bool descending)
{
    return QStringLiteral("order by ") + column +
           (descending ? QStringLiteral(" DESC") : QString());
}

QString deleteTicketStatement(const QString &table, qint64 id)
{
    // The id goes through sql::text, so it is written quoted.
    return QStringLiteral("delete from ") + table + QStringLiteral(" where id=") +
           sql::text(QString::number(id));
}

QString filterCaption(const ListInputs &inputs)
{
    return inputs.filterClause.isEmpty() ? QString()
                                         : QStringLiteral(" filtr: ") + inputs.filterText;
}

} // namespace tickets
