#include "resultsetrows.h"

namespace reports {

ColumnType ResultSetRows::columnType(int column) const
{
    switch (m_rows.columns()[column].kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer:
    case db::ColumnKind::Decimal: return ColumnType::Number;
    case db::ColumnKind::Date:
    case db::ColumnKind::DateTime:
    case db::ColumnKind::Time: return ColumnType::DateTime;
    default: return ColumnType::Text;
    }
}

Value ResultSetRows::value(int row, int column) const
{
    if (m_rows.isNull(row, column))
        return {};
    switch (m_rows.columns()[column].kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer:
    case db::ColumnKind::Decimal: return m_rows.toDouble(row, column);
    case db::ColumnKind::Date: return QDateTime(m_rows.toDate(row, column), QTime(0, 0));
    case db::ColumnKind::DateTime: return m_rows.toDateTime(row, column);
    case db::ColumnKind::Time: return QDateTime(QDate(1899, 12, 30), m_rows.toTime(row, column));
    default: return m_rows.text(row, column);
    }
}

} // namespace reports
