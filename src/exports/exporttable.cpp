#include "exporttable.h"

#include "db/resultset.h"

namespace exports {

ResultSetTable::ResultSetTable(const db::ResultSet &rows, QList<ExportColumn> columns)
    : m_rows(rows)
    , m_columns(std::move(columns))
{
}

QList<ExportColumn> ResultSetTable::allColumns(const db::ResultSet &rows)
{
    QList<ExportColumn> columns;
    for (int i = 0; i < rows.columnCount(); ++i)
        columns.append({i, rows.columns()[i].name});
    return columns;
}

int ResultSetTable::rowCount() const
{
    return m_rows.rowCount();
}

ExportCell ResultSetTable::cell(int row, int column) const
{
    const int c = m_columns[column].column;
    ExportCell cell;
    if (c < 0 || m_rows.isNull(row, c))
        return cell;
    switch (m_rows.columns()[c].kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer:
    case db::ColumnKind::Decimal:
        cell.kind = ExportCell::Kind::Number;
        cell.number = m_rows.toDouble(row, c);
        break;
    case db::ColumnKind::Date:
        cell.kind = ExportCell::Kind::Date;
        cell.moment = QDateTime(m_rows.toDate(row, c), QTime(0, 0));
        break;
    case db::ColumnKind::DateTime:
        cell.kind = ExportCell::Kind::DateTime;
        cell.moment = m_rows.toDateTime(row, c);
        break;
    case db::ColumnKind::Binary:
    case db::ColumnKind::LargeObject: break;
    default:
        cell.kind = ExportCell::Kind::Text;
        cell.text = m_rows.text(row, c);
        break;
    }
    if ((cell.kind == ExportCell::Kind::Date || cell.kind == ExportCell::Kind::DateTime) &&
        !cell.moment.isValid())
        cell.kind = ExportCell::Kind::Empty; // a zero date the server keeps
    return cell;
}

} // namespace exports
