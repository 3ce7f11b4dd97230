/*
 * Builds the SQL behind the CMR print and runs its preparation. prepareCmr reads vazlab's field
 * list, empties vazlabcmr, writes the copy statement to a file in CP1250 and then runs that
 * statement four times, giving four identical rows. cmrUpdateStatement then sets the dialog's
 * values on every row, and cmrPrintStatement selects either all rows or just one.
 */
#include "cmrprint.h"

#include "db/connection.h"
#include "db/cp1250.h"
#include "db/filebytes.h"
#include "db/resultset.h"
#include "db/sqlliteral.h"

namespace reports {

QString carriersStatement()
{
    return QStringLiteral("select * from vazlabdopravce order by dopra1");
}

namespace {

constexpr int CopiedColumns = 63;
constexpr int Copies = 4;

} // namespace

QString cmrColumnList(const db::ResultSet &fields)
{
    // A negative index, meaning no column is named "Field", falls back to the first column.
    const int name = std::max(0, fields.columnIndex(QStringLiteral("Field")));
    QStringList columns;
    // At most 63 field rows are read. If `id` is among them, 62 columns are copied.
    for (int row = 0; row < fields.rowCount() && row < CopiedColumns; ++row) {
        const QString column = fields.text(row, name);
        // The comparison ignores case, so "ID" is left out as well.
        if (column.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0)
            columns << column;
    }
    return columns.join(u',');
}

QString cmrCopyStatement(const QString &columns, const QString &table, qint64 id)
{
    // The same list names the insert's columns and the select's, so they pair by position. `table`
    // is pasted into the statement as given.
    return QStringLiteral("INSERT into vazlabcmr (") + columns + QStringLiteral(") select ") +
           columns + QStringLiteral(" from ") + table + QStringLiteral(" where id=") +
           QString::number(id);
}

void prepareCmr(db::Connection &connection, const QString &dumpPath, const QString &table,
                qint64 id)
{
    const QString columns =
        cmrColumnList(connection.query(QStringLiteral("SHOW FIELDS FROM vazlab")));
    // Emptying the table first leaves only this ticket's copies in it.
    connection.exec(QStringLiteral("TRUNCATE vazlabcmr"));
    const QString copy = cmrCopyStatement(columns, table, id);
    // The statement is dumped before any copy runs.
    vk::writeFileBytes(dumpPath, cp1250::encode(copy));
    for (int i = 0; i < Copies; ++i)
        connection.exec(copy);
}

QString cmrUpdateStatement(const CmrValues &values)
{
    QStringList lines{QStringLiteral("UPDATE vazlabcmr")};
    // QStringList::value gives an empty text for a missing index, so a shorter list still fills
    // all four columns. Each value is quoted by sql::text.
    for (int i = 0; i < 4; ++i)
        lines << (i == 0 ? QStringLiteral(" SET odes1=") : QStringLiteral(" odes%1=").arg(i + 1)) +
                     sql::text(values.sender.value(i)) + u',';
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral(" dopra%1=").arg(i + 1) + sql::text(values.carrier.value(i)) + u',';
    // The last assignment has no trailing comma. With no WHERE clause, the update reaches every
    // copied row.
    lines << QStringLiteral(" mistonakla=") + sql::text(values.place);
    return lines.join(u'\n');
}

QString cmrPrintStatement(bool declaration)
{
    return declaration ? QStringLiteral("select * from vazlabcmr limit 1")
                       : QStringLiteral("select * from vazlabcmr");
}

} // namespace reports
